// Runs the real program as a user would start it, finds its main window on the display and ends it: by
// its close box, or by another program destroying the window in any state the user can leave it in.
#include <gtest/gtest.h>
// After GoogleTest: Xlib defines macros such as None and Bool that clash with its names.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/locale_environment.h"
#include "tests/support/polling_wait.h"
#include "tests/support/process_table.h"
#include "tests/support/recording_http_server.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

std::string windowName(Display* display, Window window) {
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count,
                           &remaining, &data) == Success &&
        data != nullptr) {
        name.assign(reinterpret_cast<char*>(data), count);
    }
    if (data != nullptr) XFree(data);
    return name;
}

// The viewable window of that name under `parent`; a window manager puts it inside a frame of its own.
Window findMappedWindow(Display* display, const std::string& name, Window parent) {
    Window root = 0, parentOfParent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, parent, &root, &parentOfParent, &children, &count) == 0) return 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        found = windowName(display, children[i]) == name ? children[i]
                                                         : findMappedWindow(display, name, children[i]);
    }
    if (children != nullptr) XFree(children);
    return found;
}

Window findMappedWindow(Display* display, const std::string& name) {
    return findMappedWindow(display, name, DefaultRootWindow(display));
}

// How many viewable windows of that name there are under `parent`.
int countMappedWindows(Display* display, const std::string& name, Window parent) {
    Window root = 0, parentOfParent = 0, *children = nullptr;
    unsigned int count = 0;
    int found = 0;
    if (XQueryTree(display, parent, &root, &parentOfParent, &children, &count) == 0) return 0;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        found +=
            windowName(display, children[i]) == name ? 1 : countMappedWindows(display, name, children[i]);
    }
    if (children != nullptr) XFree(children);
    return found;
}

// What the window manager sends when the user clicks the close box.
void askToClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

TEST(Program, IgnoresItsArgumentsAndEndsWithCodeZeroWhenTheWindowIsClosed) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "needs a display";
    // Windows of other programs (the window manager's among them) may vanish while the tree is walked;
    // asking about one then is no error of this test.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });

    // Each of these would change what GTK does, or stop the program, if it reached the toolkit.
    std::vector<std::string> arguments = {MIRUNEA_PROGRAM, "--display=:12345", "--help", "--gtk-module=none",
                                          "script.txt"};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, MIRUNEA_PROGRAM, nullptr, nullptr, argv.data(), environ), 0);

    Window mainWindow = 0;
    const bool shown =
        waitUntil([&] { return (mainWindow = findMappedWindow(display, "ミルネア")) != 0; }, 30s);
    EXPECT_TRUE(shown) << "the main window did not appear";
    if (shown) askToClose(display, mainWindow);

    int status = 0;
    const bool ended = waitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 30s);
    if (!ended) kill(pid, SIGKILL), waitpid(pid, &status, 0);
    XCloseDisplay(display);
    ASSERT_TRUE(ended) << "the program did not end when its main window was closed";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The processes started by `parent`, and theirs: the engine's network and web processes, their sandbox.
std::set<pid_t> descendantsOf(pid_t parent) {
    std::set<pid_t> found;
    bool grew = true;
    while (grew) {
        grew = false;
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            std::ifstream stat(entry.path() / "stat");
            std::string line;
            std::getline(stat, line);
            const auto afterName = line.rfind(')');
            if (afterName == std::string::npos) continue;
            char state = 0;
            pid_t ppid = 0;
            if (std::sscanf(line.c_str() + afterName + 1, " %c %d", &state, &ppid) != 2) continue;
            const pid_t pid = std::stoi(name);
            if ((ppid == parent || found.count(ppid) != 0) && found.insert(pid).second) grew = true;
        }
    }
    return found;
}

// The engine's scratch folders of the program with that process id.
std::vector<std::filesystem::path> scratchFoldersOf(pid_t pid) {
    std::vector<std::filesystem::path> found;
    const std::string prefix = "mirunea-engine-" + std::to_string(pid) + "-";
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    return found;
}

// Real key presses through the display's test extension, to whichever window has the keyboard.
class Keys {
public:
    explicit Keys(Display* display) : display_(display) {}

    void press(KeySym key, KeySym modifier = NoSymbol) {
        if (modifier != NoSymbol) send(modifier, true);
        send(key, true);
        send(key, false);
        if (modifier != NoSymbol) send(modifier, false);
        XFlush(display_);
        std::this_thread::sleep_for(30ms);
    }
    void type(const std::string& text) {
        for (const char character : text) {
            const KeySym key = static_cast<unsigned char>(character);
            const KeyCode code = XKeysymToKeycode(display_, key);
            press(key, XkbKeycodeToKeysym(display_, code, 0, 0) == key ? NoSymbol : XK_Shift_L);
        }
    }

private:
    void send(KeySym key, bool down) {
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), down ? True : False, CurrentTime);
    }
    Display* display_;
};

// The program, started in the given locale with a page loaded, so that the engine's processes run.
class RunningProgram {
public:
    RunningProgram(Display* display, const std::string& locale) : display_(display), keys_(display) {
        std::vector<std::string> environment = environmentWithLocale(locale);
        std::vector<char*> envp;
        for (auto& variable : environment) envp.push_back(variable.data());
        envp.push_back(nullptr);
        std::string program = MIRUNEA_PROGRAM;
        char* argv[] = {program.data(), nullptr};
        if (posix_spawn(&pid_, MIRUNEA_PROGRAM, nullptr, nullptr, argv, envp.data()) != 0) pid_ = 0;
        if (pid_ != 0)
            waitUntil([&] { return (mainWindow_ = findMappedWindow(display, "ミルネア")) != 0; }, 30s);
        // Keys go where the window manager puts the keyboard, once it has given it to the new window.
        waitUntil(
            [&] {
                Window focus = 0;
                int revert = 0;
                XGetInputFocus(display, &focus, &revert);
                return focus == mainWindow_;
            },
            10s);
        std::this_thread::sleep_for(500ms);
    }
    ~RunningProgram() {
        if (pid_ != 0 && !ended_) kill(pid_, SIGKILL), waitpid(pid_, &status_, 0);
    }

    bool started() const { return mainWindow_ != 0; }
    Keys& keys() { return keys_; }
    int windowsNamed(const std::string& name) {
        return countMappedWindows(display_, name, DefaultRootWindow(display_));
    }

    // Types the address into the address box and loads it with "ＵＲＬ読込", by the tab order from the
    // browser pane, which has the focus at first.
    void loadPage(const std::string& address) {
        for (int stop = 0; stop < 4; ++stop) keys_.press(XK_Tab);
        keys_.type(address);
        keys_.press(XK_Tab);
        keys_.press(XK_Tab);
        keys_.press(XK_space);
    }
    std::set<pid_t> processes() const { return descendantsOf(pid_); }
    std::vector<std::filesystem::path> scratchFolders() const { return scratchFoldersOf(pid_); }

    // What xdotool windowclose does.
    void destroyMainWindow() {
        XDestroyWindow(display_, mainWindow_);
        XSync(display_, False);
    }
    // The exit code, or -1 when the program did not end by itself.
    int exitCode() {
        ended_ = waitUntil([&] { return waitpid(pid_, &status_, WNOHANG) == pid_; }, 30s);
        return ended_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }

private:
    Display* display_;
    Keys keys_;
    pid_t pid_ = 0;
    Window mainWindow_ = 0;
    int status_ = 0;
    bool ended_ = false;
};

// A state the user can leave the program in: how to get there with real input, true once it is on screen.
struct UserState {
    const char* name;
    std::function<bool(RunningProgram&, const std::filesystem::path& largeScript)> enter;
};

bool openDialogShown(RunningProgram& program) {
    return waitUntil([&] { return program.windowsNamed("開く") + program.windowsNamed("Open") >= 1; }, 10s);
}

const std::vector<UserState>& userStates() {
    static const std::vector<UserState> states = {
        {"Idle", [](RunningProgram&, const std::filesystem::path&) { return true; }},
        {"AboutBoxOpen",
         [](RunningProgram& program, const std::filesystem::path&) {
             program.keys().press(XK_h, XK_Alt_L);
             program.keys().press(XK_a);
             return waitUntil([&] { return program.windowsNamed("バージョン情報") == 1; }, 10s);
         }},
        {"OpenDialogOpen",
         [](RunningProgram& program, const std::filesystem::path&) {
             program.keys().press(XK_f, XK_Alt_L);
             return openDialogShown(program);
         }},
        {"SlowLoadShowingItsProgress",
         [](RunningProgram& program, const std::filesystem::path& largeScript) {
             program.keys().press(XK_f, XK_Alt_L);
             if (!openDialogShown(program)) return false;
             program.keys().type(largeScript.string());
             program.keys().press(XK_Return);
             // The progress window has the program's title too.
             return waitUntil([&] { return program.windowsNamed("ミルネア") >= 2; }, 20s);
         }},
    };
    return states;
}

class ProgramEnd : public testing::TestWithParam<std::tuple<const char*, int>> {
protected:
    void SetUp() override {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "needs a display";
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        server.serve("/page.html", {"text/html", "<p>page</p>"});
        largeScript = std::filesystem::path(testing::TempDir()) / "program_end_large.txt";
        std::ofstream file(largeScript, std::ios::binary);
        for (int line = 0; line < 3'000'000; ++line) file << "wait[3]\r\n";
    }
    void TearDown() override {
        std::filesystem::remove(largeScript);
        if (display != nullptr) XCloseDisplay(display);
    }

    Display* display = nullptr;
    RecordingHttpServer server;
    std::filesystem::path largeScript;
};

// Whatever the user has open when another program destroys the main window, the program ends as after
// its close box, with the engine's processes and its scratch folder.
TEST_P(ProgramEnd, MainWindowDestroyedByAnotherProgramEndsItCleanly) {
    const auto [locale, state] = GetParam();
    RunningProgram program(display, locale);
    ASSERT_TRUE(program.started()) << "the main window did not appear";
    program.loadPage(server.url("/page.html"));
    ASSERT_TRUE(waitUntil([&] { return !server.requestsFor("/page.html").empty(); }, 20s))
        << "the page was not loaded";
    ASSERT_TRUE(userStates()[state].enter(program, largeScript)) << "the state was not reached";
    const std::set<pid_t> engineProcesses = program.processes();
    EXPECT_FALSE(engineProcesses.empty()) << "no engine process ran";
    ASSERT_FALSE(program.scratchFolders().empty());

    program.destroyMainWindow();
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(waitUntil(
        [&] {
            for (const pid_t pid : engineProcesses)
                if (running(pid)) return false;
            return true;
        },
        10s))
        << "an engine process lives on";
    EXPECT_TRUE(program.scratchFolders().empty()) << "the scratch folder was left behind";
}

INSTANTIATE_TEST_SUITE_P(EveryStateInBothLocales, ProgramEnd,
                         testing::Combine(testing::Values("C.UTF-8", "ja_JP.UTF-8"),
                                          testing::Range(0, static_cast<int>(userStates().size()))),
                         [](const auto& test) {
                             return std::string(userStates()[std::get<1>(test.param)].name) +
                                    (std::get<0>(test.param)[0] == 'j' ? "_ja" : "_C");
                         });

}  // namespace
