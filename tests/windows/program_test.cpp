// Starts the real program as the shell would, with a show command in its start-up information.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The program as this system names it: the build machine's path on wine's drive for the root folder.
std::wstring programPath() {
    std::wstring path = L"Z:";
    // /build/app.exe becomes Z:\build\app.exe. Widening char by char is right for ASCII paths.
    for (const char c : std::string(MIRUNEA_PROGRAM)) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return path;
}

struct Search {
    DWORD process;
    HWND found = nullptr;
};

// The menu is asked for because the program's message boxes bear the same caption. Returning FALSE
// ends the enumeration at the first match.
BOOL CALLBACK checkWindow(HWND window, LPARAM searchPointer) {
    auto* search = reinterpret_cast<Search*>(searchPointer);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t caption[32] = {};
    GetWindowTextW(window, caption, 32);
    if (process == search->process && IsWindowVisible(window) && std::wstring(caption) == L"ミルネア" &&
        GetMenu(window) != nullptr) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// CreateProcessW returns before the new process has made its window, hence the polling. Null means
// that no visible main window came up within 20 seconds.
HWND mainWindowOf(DWORD process) {
    Search search{process};
    for (auto deadline = std::chrono::steady_clock::now() + 20s;
         std::chrono::steady_clock::now() < deadline;) {
        EnumWindows(checkWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) return search.found;
        std::this_thread::sleep_for(100ms);
    }
    return nullptr;
}

// Runs one instance of the program for the length of a test. The constructor blocks until the main
// window is found; window stays null if the start or the search fails, so tests assert on it
// before using it.
class Program {
public:
    Program(WORD showCommand, const std::wstring& arguments = L"") {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // Without this flag the system ignores wShowWindow.
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = showCommand;
        // The quotes keep a path with spaces in one piece. The string is a local one because
        // CreateProcessW may write into the command line it is given.
        std::wstring commandLine = L"\"" + programPath() + L"\" " + arguments;
        started_ = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &startup, &process_) != FALSE;
        if (started_) window = mainWindowOf(process_.dwProcessId);
    }
    ~Program() {
        if (!started_) return;
        // A test that stopped early leaves the program running; it is ended here so that its
        // window can't disturb the next test.
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process_.hProcess, 99);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    // Closes the main window as its close box does and waits for the process's exit code.
    DWORD closeAndWait() {
        PostMessageW(window, WM_CLOSE, 0, 0);
        // STILL_ACTIVE is 259, so a process that doesn't end in time fails the tests' comparison
        // with 0.
        if (WaitForSingleObject(process_.hProcess, 20000) != WAIT_OBJECT_0) return STILL_ACTIVE;
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }

    HWND window = nullptr;

private:
    bool started_ = false;
    PROCESS_INFORMATION process_{};
};

bool eventually(const std::function<bool()>& condition) {
    for (auto deadline = std::chrono::steady_clock::now() + 5s;
         std::chrono::steady_clock::now() < deadline;) {
        if (condition()) return true;
        std::this_thread::sleep_for(50ms);
    }
    // One last look, for a condition that came true during the final sleep.
    return condition();
}

TEST(ProgramTest, OpensMaximisedWhenStartedSoAlthoughItHasNoMaximiseBox) {
    Program program(SW_SHOWMAXIMIZED);
    ASSERT_NE(program.window, nullptr) << "no main window";
    // The window is found as soon as it is visible, which may be before its state has settled, so
    // the state is polled.
    EXPECT_TRUE(eventually([&] { return IsZoomed(program.window) != FALSE; }));
    EXPECT_EQ(program.closeAndWait(), 0u);
}

TEST(ProgramTest, StartedMinimisedWithoutActivationItRestoresToItsNormalPlace) {
    // Taken before the start, to show that the program leaves the foreground window as it was.
    const HWND activeBefore = GetForegroundWindow();
    Program program(SW_SHOWMINNOACTIVE);
    ASSERT_NE(program.window, nullptr) << "no main window";
    EXPECT_TRUE(eventually([&] { return IsIconic(program.window) != FALSE; }));
    EXPECT_NE(GetForegroundWindow(), program.window);
    EXPECT_EQ(GetForegroundWindow(), activeBefore);
    // A minimised window's rect isn't its normal place, so the window is restored before its
    // position is read.
    ShowWindow(program.window, SW_RESTORE);
    EXPECT_TRUE(eventually([&] { return IsIconic(program.window) == FALSE; }));
    EXPECT_FALSE(IsZoomed(program.window));
    RECT rect{};
    GetWindowRect(program.window, &rect);
    EXPECT_EQ(rect.left, 192);
    EXPECT_EQ(rect.top, 107);
    EXPECT_EQ(program.closeAndWait(), 0u);
}

TEST(ProgramTest, OtherShowCommandsAndArgumentsChangeNothing) {
    // These three all end in a normal window. For SW_HIDE, finding the window is itself part of
    // the proof, as the search accepts visible windows only.
    for (const WORD showCommand : {WORD{SW_SHOWNORMAL}, WORD{SW_SHOWMINIMIZED}, WORD{SW_HIDE}}) {
        Program program(showCommand, L"--maximised C:\\some\\file.txt");
        ASSERT_NE(program.window, nullptr) << "show command " << showCommand;
        EXPECT_FALSE(IsZoomed(program.window)) << showCommand;
        EXPECT_FALSE(IsIconic(program.window)) << showCommand;
        RECT rect{};
        GetWindowRect(program.window, &rect);
        EXPECT_EQ(rect.left, 192) << showCommand;
        EXPECT_EQ(program.closeAndWait(), 0u) << showCommand;
    }
}

}  // namespace
