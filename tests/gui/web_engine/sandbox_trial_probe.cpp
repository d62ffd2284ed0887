// Runs the web-process sandbox trial where it is started; exits 0 when the trial says the sandbox can
// start, 1 when not. The sandbox trial test starts it inside the machines it sets up.
#include "web_engine/web_process_sandbox.h"

int main() {
    return WebProcessSandboxTrial().SandboxCanStart() ? 0 : 1;
}
