#include "shell/window_taken_away.h"

// Before X11's headers, whose None macro breaks it.
#include <gtest/gtest.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/frame.h>

#include <vector>

#include "tests/support/toolkit_wait.h"

namespace {

std::vector<int> errorsHeard;

int hearError(Display*, XErrorEvent* error) {
    errorsHeard.push_back(error->error_code);
    return 0;
}

// Another program may destroy the watched window while the toolkit still draws into it. The errors owed
// for those requests never reach an error handler, also when they arrive while GDK traps the errors of a
// request of its own: its handler is in place then and ends the program on any error outside the trap.
// Every other error still reaches the handler.
TEST(WindowTakenAway, ErrorsNamingSomethingGoneReachNoHandlerOthersStillDo) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "watched");
    whenTakenAway(*frame, [] {});
    frame->Show();
    ASSERT_TRUE(waitFor([frame] { return frame->IsShownOnScreen(); }));
    GdkDisplay* toolkitDisplay = gdk_display_get_default();
    Display* display = GDK_DISPLAY_XDISPLAY(toolkitDisplay);
    const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    const auto depth = static_cast<unsigned>(DefaultDepth(display, DefaultScreen(display)));

    const XErrorHandler before = XSetErrorHandler(hearError);
    XCreatePixmap(display, gone, 1, 1, depth);                    // BadDrawable
    XCreatePixmap(display, DefaultRootWindow(display), 1, 1, 3);  // no such depth: BadValue
    XSync(display, False);
    XSetErrorHandler(before);
    EXPECT_EQ(errorsHeard, std::vector<int>{BadValue});

    // Owed, not yet read, when the trap's end reads every error owed so far.
    XCreatePixmap(display, gone, 1, 1, depth);
    gdk_x11_display_error_trap_push(toolkitDisplay);
    XNoOp(display);
    EXPECT_EQ(gdk_x11_display_error_trap_pop(toolkitDisplay), 0) << "the trap's own request failed";
    EXPECT_TRUE(frame->IsShownOnScreen()) << "the program lives on";

    frame->Destroy();
    pumpEvents();
}

}  // namespace
