/*
 * Brings wxWidgets up and down by hand around a probe's lifetime and gives a window the X input
 * focus directly. The constructor records how far start-up got, and the destructor undoes just
 * those steps in reverse.
 */
#include "tests/gui/probe_toolkit.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/window.h>

#include "shell/application.h"
#include "tests/support/toolkit_wait.h"

namespace {

class ToolkitOnly : public Application {
public:
    bool OnInit() override { return PrepareToolkit(); }
};

}  // namespace

ProbeToolkit::ProbeToolkit(int& argc, char** argv) {
    wxApp::SetInstance(new ToolkitOnly);
    entered_ = wxEntryStart(argc, argv);
    started_ = entered_ && wxTheApp->CallOnInit();
}

ProbeToolkit::~ProbeToolkit() {
    if (started_) wxTheApp->OnExit();
    if (entered_) wxEntryCleanup();
}

void takeKeyboardFocus(wxWindow& toplevel) {
    GdkWindow* window = gtk_widget_get_window(toplevel.GetHandle());
    Display* display = GDK_WINDOW_XDISPLAY(window);
    // XSetInputFocus raises a BadMatch error on a window that is not viewable, hence the wait for
    // the mapping.
    waitFor([&] {
        XWindowAttributes attributes;
        return XGetWindowAttributes(display, GDK_WINDOW_XID(window), &attributes) != 0 &&
               attributes.map_state == IsViewable;
    });
    XSetInputFocus(display, GDK_WINDOW_XID(window), RevertToParent, CurrentTime);
    XSync(display, False);
}
