#include <glib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "web_engine/web_process_sandbox.h"

WebProcessSandboxTrial::WebProcessSandboxTrial() {
    // The engine starts its web processes through this bubblewrap, by this path, in their own pid,
    // network, IPC and host-name namespaces with a fresh /proc and /dev. Each of those can fail where
    // the others work (a fresh /proc cannot be mounted where a container has covered parts of the
    // machine's), and a web process that cannot start takes the whole program down, so the trial asks
    // for all of them.
    const gchar* trial[] = {"/usr/bin/bwrap",
                            "--ro-bind",
                            "/",
                            "/",
                            "--proc",
                            "/proc",
                            "--dev",
                            "/dev",
                            "--unshare-pid",
                            "--unshare-net",
                            "--unshare-ipc",
                            "--unshare-uts",
                            "--die-with-parent",
                            "--",
                            "true",
                            nullptr};
    const auto flags = static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL |
                                                G_SPAWN_STDERR_TO_DEV_NULL);
    GPid process = -1;
    if (g_spawn_async(nullptr, const_cast<gchar**>(trial), nullptr, flags, nullptr, nullptr, &process,
                      nullptr)) {
        trialProcess_ = process;
    }
}

WebProcessSandboxTrial::~WebProcessSandboxTrial() {
    if (trialProcess_ == -1) return;
    kill(trialProcess_, SIGKILL);
    waitpid(trialProcess_, nullptr, 0);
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

void removeSandboxRecordsOfThisProgram() {
    const std::filesystem::path records = std::filesystem::path(g_get_user_runtime_dir()) / ".flatpak";
    const std::string ours = "webkit-" + std::to_string(getpid()) + "-";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(records, error)) {
        if (entry.path().filename().string().rfind(ours, 0) == 0)
            std::filesystem::remove_all(entry.path(), error);
    }
}
