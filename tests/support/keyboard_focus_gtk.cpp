/*
 * Gives a top-level window the X input focus directly, waiting first until the server reports it
 * viewable, because XSetInputFocus fails with BadMatch on a window that is not.
 */
#include "tests/support/keyboard_focus.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/window.h>

#include "tests/support/toolkit_wait.h"

void takeKeyboardFocus(wxWindow& toplevel) {
    GdkWindow* window = gtk_widget_get_window(toplevel.GetHandle());
    Display* display = GDK_WINDOW_XDISPLAY(window);
    waitFor([&] {
        XWindowAttributes attributes;
        return XGetWindowAttributes(display, GDK_WINDOW_XID(window), &attributes) != 0 &&
               attributes.map_state == IsViewable;
    });
    XSetInputFocus(display, GDK_WINDOW_XID(window), RevertToParent, CurrentTime);
    // Returns once the server has processed the focus request, so input sent afterwards comes
    // after the change.
    XSync(display, False);
}
