// The sandbox trial must fail wherever the engine's own start of the sandbox fails: the engine ends the
// whole program when it cannot start a sandboxed helper. Containers commonly cover parts of /proc, and
// then an ordinary user's sandbox cannot mount the fresh /proc the engine asks for.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

int exitCodeOf(std::vector<std::string> command) {
    std::vector<char*> arguments;
    for (std::string& argument : command) arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string asOrdinaryUser = "setpriv --reuid=65534 --regid=65534 --clear-groups " SANDBOX_TRIAL_PROBE;

TEST(SandboxTrial, FailsWhereAContainerHasCoveredPartOfProc) {
    if (geteuid() != 0) GTEST_SKIP() << "setting up a container's /proc for an ordinary user needs root";
    if (exitCodeOf({"sh", "-c", asOrdinaryUser}) != 0)
        GTEST_SKIP() << "an ordinary user cannot start the sandbox on this machine at all";

    // A mount namespace of its own, so the covered /proc is seen by the trial only.
    EXPECT_EQ(exitCodeOf({"unshare", "--mount", "sh", "-c",
                          "mount -t tmpfs none /proc/bus && exec " + asOrdinaryUser}),
              1);
}

}  // namespace
