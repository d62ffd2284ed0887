#include <glib.h>
#include <sys/wait.h>

#include "web_process_sandbox.h"

WebProcessSandboxTrial::WebProcessSandboxTrial() {
    // The engine sandboxes its web processes with bubblewrap, giving them their own pid, network, IPC
    // and host-name namespaces; a trial run with the same namespaces tells whether that will work.
    const gchar* trial[] = {
        "bwrap",         "--ro-bind",         "/",  "/",    "--unshare-pid", "--unshare-net", "--unshare-ipc",
        "--unshare-uts", "--die-with-parent", "--", "true", nullptr};
    const auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                                G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
    GPid process = -1;
    if (g_spawn_async(nullptr, const_cast<gchar**>(trial), nullptr, flags, nullptr, nullptr, &process,
                      nullptr)) {
        trialProcess_ = process;
    }
}

WebProcessSandboxTrial::~WebProcessSandboxTrial() {
    SandboxCanStart();
}

bool WebProcessSandboxTrial::SandboxCanStart() {
    if (trialProcess_ != -1) {
        int status = 0;
        sandboxCanStart_ = waitpid(trialProcess_, &status, 0) == trialProcess_ && WIFEXITED(status) &&
                           WEXITSTATUS(status) == 0;
        trialProcess_ = -1;
    }
    return sandboxCanStart_;
}
