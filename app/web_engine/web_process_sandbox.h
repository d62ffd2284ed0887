#pragma once

// A trial start of the sandbox the engine puts its web processes in. The sandbox needs process
// namespaces, which containers and some kernels refuse; without them every page would fail to load,
// so the engine must then run its web processes unsandboxed. The trial runs in the background from
// construction, so that it overlaps what the user does before the first page.
class WebProcessSandboxTrial {
public:
    WebProcessSandboxTrial();
    // A trial nobody asked about is ended, not waited for: the program may end before it needs the answer.
    ~WebProcessSandboxTrial();
    WebProcessSandboxTrial(const WebProcessSandboxTrial&) = delete;
    WebProcessSandboxTrial& operator=(const WebProcessSandboxTrial&) = delete;

    // Waits for the trial to end; true when the sandbox started on this machine.
    bool SandboxCanStart();

private:
    int trialProcess_ = -1;
    bool sandboxCanStart_ = false;
};

// The engine records each sandboxed web process it starts under the user's runtime folder
// (".flatpak/webkit-<program's pid>-<n>/bwrapinfo.json", for the desktop portal) and never removes the
// records. Removes this program's; for when its web processes have been ended (only web processes are
// started in the sandbox).
void removeSandboxRecordsOfThisProgram();
