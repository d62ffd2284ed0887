// Runs the real program as a user would start it, finds its main window on the display and closes it.
#include <gtest/gtest.h>
// After GoogleTest: Xlib defines macros such as None and Bool that clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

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

template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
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

}  // namespace
