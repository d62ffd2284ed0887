#include "shell/window_taken_away.h"

#include <gtest/gtest.h>

// After GoogleTest: Xlib defines macros such as None and Bool that clash with its names.
#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/frame.h>

#include <functional>
#include <vector>

#include "tests/support/toolkit_wait.h"

namespace {

std::vector<int> errorsHeard;

int hearError(Display*, XErrorEvent* error) {
    errorsHeard.push_back(error->error_code);
    return 0;
}

class WindowTakenAway : public testing::Test {
protected:
    void SetUp() override {
        errorsHeard.clear();
        frame = new wxFrame(nullptr, wxID_ANY, "watched");
        whenTakenAway(*frame, [this] { ++timesLost; });
        frame->Show();
        ASSERT_TRUE(waitFor([this] { return frame->IsShownOnScreen(); }));
        depth = static_cast<unsigned>(DefaultDepth(display, DefaultScreen(display)));
    }
    void TearDown() override {
        frame->Destroy();
        pumpEvents();
    }

    // A window of this connection's own, destroyed again: requests naming it fail as for any window gone.
    Window goneWindow() {
        const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        XDestroyWindow(display, window);
        return window;
    }
    // Requests that fail in the ways the toolkit's do once a window is gone, the last with an error that
    // names neither a window nor a drawable: a GC made for the window and used later.
    void sendRequestsNaming(Window gone) {
        XChangeProperty(display, gone, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>("x"), 1);  // BadWindow
        XCreatePixmap(display, gone, 1, 1, depth);                        // BadDrawable
        const GC gc = XCreateGC(display, gone, 0, nullptr);               // BadDrawable
        XFreeGC(display, gc);                                             // BadGC
    }
    Window watchedWindow() { return GDK_WINDOW_XID(gtk_widget_get_window(frame->GetHandle())); }
    // What `send` provokes, as the handler in place hears it once every reply is in.
    std::vector<int> errorsOf(const std::function<void()>& send) {
        errorsHeard.clear();
        const XErrorHandler before = XSetErrorHandler(hearError);
        send();
        XSync(display, False);
        XSetErrorHandler(before);
        return errorsHeard;
    }

    wxFrame* frame = nullptr;
    int timesLost = 0;
    GdkDisplay* toolkitDisplay = gdk_display_get_default();
    Display* display = GDK_DISPLAY_XDISPLAY(toolkitDisplay);
    unsigned depth = 0;
};

// While the watched window lives, every error reaches the handler, whatever it names: one of the program's
// is a fault to be told of, and GDK's traps must hear of the errors of their requests.
TEST_F(WindowTakenAway, EveryErrorReachesTheHandlerWhileTheWindowLives) {
    const Window gone = goneWindow();
    EXPECT_EQ(errorsOf([&] {
                  sendRequestsNaming(gone);
                  XCreatePixmap(display, DefaultRootWindow(display), 1, 1, 3);  // no such depth
              }),
              (std::vector<int>{BadWindow, BadDrawable, BadDrawable, BadGC, BadValue}));

    gdk_x11_display_error_trap_push(toolkitDisplay);
    XCreatePixmap(display, gone, 1, 1, depth);
    EXPECT_EQ(gdk_x11_display_error_trap_pop(toolkitDisplay), BadDrawable);
}

// Another program destroys the watched window while the toolkit still sends requests naming it, and what
// was made from it. Their errors reach no handler, also when GDK's, in place while it traps a request of
// its own, reads them; they end when the toolkit hears of the loss and the program is told.
TEST_F(WindowTakenAway, ErrorsOfRequestsAfterAnotherProgramDestroyedTheWindowReachNoHandler) {
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Window watched = watchedWindow();
    XSync(display, False);  // the window is made on the display before the other program destroys it
    XDestroyWindow(other, watched);
    XSync(other, False);
    XCloseDisplay(other);

    EXPECT_EQ(errorsOf([&] { sendRequestsNaming(watched); }), std::vector<int>{});

    // Owed, not yet read, when the trap's end reads every error owed so far.
    sendRequestsNaming(watched);
    gdk_x11_display_error_trap_push(toolkitDisplay);
    XNoOp(display);
    EXPECT_EQ(gdk_x11_display_error_trap_pop(toolkitDisplay), 0) << "the trap's own request failed";

    ASSERT_TRUE(waitFor([this] { return timesLost == 1; })) << "the program was not told";
    // Once told, the trap left open takes every error, and GDK's traps inside it hear of theirs again.
    gdk_x11_display_error_trap_push(toolkitDisplay);
    XCreatePixmap(display, watched, 1, 1, depth);
    EXPECT_EQ(gdk_x11_display_error_trap_pop(toolkitDisplay), BadDrawable);
    sendRequestsNaming(watched);
    XSync(display, False);  // outside the trap left open, GDK's handler would end this test program
    // That trap would hide the errors of the tests after this one.
    gdk_x11_display_error_trap_pop_ignored(toolkitDisplay);
}

// The toolkit destroys a window of its own when it takes the frame off the display; the display's notice
// of that is no loss, and the errors after it still reach the handler.
TEST_F(WindowTakenAway, AWindowTheToolkitDestroysItselfIsNoLoss) {
    const Window own = watchedWindow();
    frame->Hide();
    gtk_widget_unrealize(frame->GetHandle());
    XSync(display, False);

    EXPECT_EQ(errorsOf([&] { sendRequestsNaming(own); }),
              (std::vector<int>{BadWindow, BadDrawable, BadDrawable, BadGC}));
    EXPECT_EQ(timesLost, 0);
}

}  // namespace
