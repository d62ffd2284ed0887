// The program shows its window without waiting for the web-process sandbox trial, and settles the
// sandbox from the trial's answer only when the first page needs a web process. A stand-in for
// bubblewrap, bound over its path in a mount namespace of the program's own, holds the trial until the
// test gives its answer, and records every other start through it: those are the engine's sandboxed
// web processes.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/support/locale_environment.h"
#include "tests/support/polling_wait.h"
#include "tests/support/process_table.h"
#include "tests/support/recording_http_server.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// What the shell command printed; empty when it failed.
std::string outputOf(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    return pclose(pipe) == 0 ? output : std::string();
}

std::string readFile(const fs::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Holds the trial, the only start through bubblewrap that runs "true" in the sandbox, until the test
// answers it; records every other start.
std::string standInScript(const fs::path& folder) {
    return "#!/bin/sh\nfolder='" + folder.string() + "'\n" + R"(for last; do :; done
if [ "$last" = true ]; then
  echo $$ > "$folder/trial.pid"
  while [ ! -e "$folder/answer" ]; do sleep 0.02; done
  exit $(cat "$folder/answer")
fi
echo "$@" >> "$folder/sandboxed-starts"
exit 1
)";
}

class ProgramWithHeldSandboxTrial : public testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "binding a stand-in over bubblewrap needs root";
        folder = fs::path(testing::TempDir()) / ("sandbox-trial-start-up-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "bwrap") << standInScript(folder);
        fs::permissions(folder / "bwrap", fs::perms::owner_all);
    }

    void TearDown() override {
        // The engine's processes too: one left running would hold the test's output open after it ends.
        if (program != 0 && !ended) {
            for (const pid_t pid : processTree(program)) kill(pid, SIGKILL);
            waitpid(program, nullptr, 0);
        }
        if (const pid_t trial = trialProcess(); trial != 0 && running(trial)) kill(trial, SIGKILL);
        if (!folder.empty()) fs::remove_all(folder);
    }

    // The real program in the locale, in a mount namespace where the stand-in is bubblewrap.
    void start(const std::string& locale) {
        std::vector<std::string> environment = environmentWithLocale(locale);
        std::vector<std::string> command = {"unshare",
                                            "--mount",
                                            "sh",
                                            "-c",
                                            "mount --bind \"$0\" /usr/bin/bwrap && exec \"$1\"",
                                            (folder / "bwrap").string(),
                                            MIRUNEA_PROGRAM};
        std::vector<char*> argv, envp;
        for (auto& argument : command) argv.push_back(argument.data());
        argv.push_back(nullptr);
        for (auto& variable : environment) envp.push_back(variable.data());
        envp.push_back(nullptr);
        if (posix_spawnp(&program, "unshare", nullptr, nullptr, argv.data(), envp.data()) != 0) program = 0;
    }

    pid_t trialProcess() const {
        const std::string pid = readFile(folder / "trial.pid");
        return pid.empty() ? 0 : std::stoi(pid);
    }
    bool trialWaiting() const {
        const pid_t trial = trialProcess();
        return trial != 0 && running(trial) && !fs::exists(folder / "answer");
    }
    // The trial starts once the window is drawn, so it may take a moment to show up.
    bool trialStartsAndWaits() const {
        return waitUntil([&] { return trialWaiting(); }, 20s);
    }
    void answerTrial(bool sandboxCanStart) { std::ofstream(folder / "answer") << (sandboxCanStart ? 0 : 1); }

    // The main window, once it is on screen; empty when it is not.
    std::string shownMainWindow() const {
        std::string window;
        waitUntil(
            [&] {
                window = outputOf("xdotool search --onlyvisible --pid " + std::to_string(program) +
                                  " 2>/dev/null | head -n 1");
                return !window.empty();
            },
            20s);
        if (!window.empty()) window.pop_back();
        return window;
    }

    // Real keys, as the user loads a page: from the browser pane, which has the focus at first, by the
    // tab order to the address box, then to "ＵＲＬ読込".
    void loadPage(const std::string& window, const std::string& address) const {
        outputOf("xdotool windowactivate --sync " + window +
                 " && sleep 0.5 && xdotool key --delay 50 Tab Tab Tab Tab && xdotool type --delay 30 " +
                 address + " && xdotool key --delay 50 Tab Tab space");
    }

    // The exit code, or -1 when the program did not end by itself.
    int exitCode() {
        int status = 0;
        ended = waitUntil([&] { return waitpid(program, &status, WNOHANG) == program; }, 20s);
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path folder;
    pid_t program = 0;
    bool ended = false;
};

// A locale, and whether the sandbox can start.
class SandboxTrialAnswered : public ProgramWithHeldSandboxTrial,
                             public testing::WithParamInterface<std::tuple<const char*, bool>> {};

TEST_P(SandboxTrialAnswered, WindowShowsWhileTheTrialRunsAndTheFirstPageGetsItsAnswer) {
    const auto [locale, sandboxCanStart] = GetParam();
    RecordingHttpServer server;
    server.serve("/page.html", {"text/html", "<p>page</p>"});
    start(locale);
    const std::string window = shownMainWindow();
    ASSERT_FALSE(window.empty()) << "the main window did not appear while the trial ran";
    EXPECT_TRUE(trialStartsAndWaits()) << "the trial did not run while the window was shown";

    answerTrial(sandboxCanStart);
    loadPage(window, server.url("/page.html"));
    if (sandboxCanStart) {
        // The stand-in cannot start it; that its start in the sandbox was asked for is the point.
        EXPECT_TRUE(waitUntil([&] { return fs::exists(folder / "sandboxed-starts"); }, 20s))
            << "the web process was not started in the sandbox";
    } else {
        EXPECT_TRUE(waitUntil([&] { return !server.requestsFor("/page.html").empty(); }, 20s))
            << "the page was not loaded";
        EXPECT_EQ(readFile(folder / "sandboxed-starts"), "");
    }
}

INSTANTIATE_TEST_SUITE_P(BothLocales, SandboxTrialAnswered,
                         testing::Combine(testing::Values("C.UTF-8", "ja_JP.UTF-8"), testing::Bool()),
                         [](const auto& test) {
                             return std::string(std::get<1>(test.param) ? "Sandboxed" : "Unsandboxed") +
                                    (std::get<0>(test.param)[0] == 'j' ? "_ja" : "_C");
                         });

class SandboxTrialUnanswered : public ProgramWithHeldSandboxTrial,
                               public testing::WithParamInterface<const char*> {};

// Ended before any page, the program ends at once and takes the trial with it.
TEST_P(SandboxTrialUnanswered, ProgramEndedBeforeAnyPageEndsTheTrial) {
    start(GetParam());
    const std::string window = shownMainWindow();
    ASSERT_FALSE(window.empty()) << "the main window did not appear while the trial ran";
    ASSERT_TRUE(trialStartsAndWaits());
    const pid_t trial = trialProcess();

    outputOf("xdotool windowactivate --sync " + window + " key --clearmodifiers alt+F4");
    EXPECT_EQ(exitCode(), 0);
    EXPECT_FALSE(running(trial)) << "the trial lives on";
}

INSTANTIATE_TEST_SUITE_P(BothLocales, SandboxTrialUnanswered, testing::Values("C.UTF-8", "ja_JP.UTF-8"),
                         [](const auto& test) { return std::string(test.param[0] == 'j' ? "ja" : "C"); });

}  // namespace
