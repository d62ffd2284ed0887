#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include <chrono>
#include <thread>

#include "look/window_frame.h"

namespace {

// How long the window manager gets to answer.
constexpr auto answerTime = std::chrono::milliseconds(500);

// Left, right, top and bottom, once the window manager has set them.
bool readFrameExtents(Display* display, Window window, Atom property, long extents[4]) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, window, property, 0, 4, False, XA_CARDINAL, &type, &format,
                                          &count, &remaining, &data) == Success &&
                       data != nullptr && format == 32 && count == 4;
    if (found) {
        for (int side = 0; side < 4; ++side) extents[side] = reinterpret_cast<long*>(data)[side];
    }
    if (data != nullptr) XFree(data);
    return found;
}

}  // namespace

wxSize frameAround(wxTopLevelWindow& window) {
    GtkWidget* widget = window.GetHandle();
    gtk_widget_realize(widget);
    GdkWindow* gdkWindow = gtk_widget_get_window(widget);
    if (!GDK_IS_X11_WINDOW(gdkWindow) ||
        !gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(gdkWindow),
                                             gdk_atom_intern_static_string("_NET_REQUEST_FRAME_EXTENTS"))) {
        return {};
    }
    Display* display = GDK_WINDOW_XDISPLAY(gdkWindow);
    const Window xWindow = GDK_WINDOW_XID(gdkWindow);
    const Atom extentsProperty = XInternAtom(display, "_NET_FRAME_EXTENTS", False);

    // A window manager leaves the resize handles off a window of fixed size, so it must know the size
    // is fixed before it answers; the toolkit would say so only when showing the window.
    if (!window.HasFlag(wxRESIZE_BORDER)) {
        const wxSize client = window.GetClientSize();
        XSizeHints fixedSize{};
        fixedSize.flags = PMinSize | PMaxSize;
        fixedSize.min_width = fixedSize.max_width = client.x;
        fixedSize.min_height = fixedSize.max_height = client.y;
        XSetWMNormalHints(display, xWindow, &fixedSize);
    }

    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = xWindow;
    request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask,
               &request);
    XFlush(display);

    long extents[4] = {};
    const auto deadline = std::chrono::steady_clock::now() + answerTime;
    while (!readFrameExtents(display, xWindow, extentsProperty, extents)) {
        if (std::chrono::steady_clock::now() > deadline) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return {static_cast<int>(extents[0] + extents[1]), static_cast<int>(extents[2] + extents[3])};
}
