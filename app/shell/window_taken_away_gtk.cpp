#include "shell/window_taken_away.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include "shell/guarded_callback.h"

// Last: its macros break the toolkit's headers.
#include <X11/Xlibint.h>

namespace {

struct Watch {
    GtkWidget* widget;
    Display* display;
    std::function<void()> lost;
    bool taken = false;
    // Set once the display has told that another program destroyed the window: the last of our
    // requests it had carried out by then, and where the trap left open takes over.
    bool gone = false;
    unsigned long goneAfter = 0;
    unsigned long trappedFrom = 0;
};

// The one window watched, for the display's hooks, which have no place for data of their own.
Watch* watched = nullptr;

using WireToError = Bool (*)(Display*, XErrorEvent*, xError*);
using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

WireToError previousWireToError[256] = {};
WireToEvent previousWireToDestroyNotify = nullptr;

bool serialAfter(unsigned long serial, unsigned long other) {
    return static_cast<long>(serial - other) > 0;
}

// Another program can destroy the window at any moment, and with it its inner windows and what was drawn
// into them; the toolkit learns of it only later, and meanwhile goes on sending requests that name them,
// or name a GC, a picture, a GL drawable made from them. Their errors come in every kind, from the core
// protocol and from each extension, and any of them would end the program through the toolkit's handler,
// leaving the user's work, the engine's processes and its files behind. The display tells of the
// destruction before the error of any request it carried out afterwards, so from that notice on, until
// the trap left open takes over, those errors are dropped here, where Xlib reads them, before any
// handler: also GDK's own, in place while it traps a request of its own. Every other error goes on.
// Not guarded (see guarded_callback.h), nor is the hook below: Xlib calls them while it reads the
// connection, where no error box could show, and nothing in them throws.
Bool dropOnceTakenAway(Display* display, XErrorEvent* error, xError* wire) {
    const WireToError previous = previousWireToError[error->error_code];
    if (watched == nullptr || !watched->gone || !serialAfter(error->serial, watched->goneAfter))
        return previous(display, error, wire);
    if (watched->trappedFrom != 0 && !serialAfter(watched->trappedFrom, error->serial))
        return previous(display, error, wire);
    return False;
}

// Whether the display tells that another program destroyed the watched window: the window is still the
// toolkit's, which marks one it destroys itself before asking the display to.
bool takenAwayBy(const XDestroyWindowEvent& destroyed) {
    if (watched == nullptr || watched->gone) return false;
    GdkWindow* window = gtk_widget_get_window(watched->widget);
    return window != nullptr && GDK_IS_X11_WINDOW(window) && !gdk_window_is_destroyed(window) &&
           gdk_x11_window_get_xid(window) == destroyed.window;
}

Bool noteTakenAway(Display* display, XEvent* event, xEvent* wire) {
    const Bool kept = previousWireToDestroyNotify(display, event, wire);
    if (kept && takenAwayBy(event->xdestroywindow)) {
        watched->gone = true;
        watched->goneAfter = event->xdestroywindow.serial;
    }
    return kept;
}

void hookDisplay(Display* display) {
    previousWireToDestroyNotify = XESetWireToEvent(display, DestroyNotify, noteTakenAway);
    for (int code = 1; code < 256; ++code)
        previousWireToError[code] = XESetWireToError(display, code, dropOnceTakenAway);
}

void closeEveryWindowBut(GtkWidget* kept) {
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        GtkWidget* window = GTK_WIDGET(item->data);
        if (window != kept && gtk_widget_get_visible(window)) gtk_window_close(GTK_WINDOW(window));
    }
    g_list_free(windows);
}

// Once the window is taken the program only ends, and errors about what went with it go on arriving, also
// after the toolkit object is gone. A trap left open covers every request from now on; GDK's own traps
// inside it still hear of their errors.
void ignoreEveryLaterError(Watch& watch) {
    watch.trappedFrom = XNextRequest(watch.display);
    gdk_x11_display_error_trap_push(gtk_widget_get_display(watch.widget));
}

// GTK turns the display's notice that a window was destroyed into this event, and only for that.
gboolean reportTakenAway(GtkWidget*, GdkEvent*, gpointer data) {
    auto& watch = *static_cast<Watch*>(data);
    if (!watch.taken) {
        watch.taken = true;
        ignoreEveryLaterError(watch);
        closeEveryWindowBut(watch.widget);
        watch.lost();
    }
    // GTK would destroy the widget now, under the feet of the toolkit object that owns it.
    return TRUE;
}

void endWatch(gpointer data, GClosure*) {
    auto* watch = static_cast<Watch*>(data);
    // The errors still owed for requests sent before the trap opened are read while the watch holds.
    if (watch->gone) XSync(watch->display, False);
    if (watched == watch) watched = nullptr;
    delete watch;
}

}  // namespace

void whenTakenAway(wxTopLevelWindow& window, std::function<void()> lost) {
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    if (previousWireToDestroyNotify == nullptr) hookDisplay(display);
    watched = new Watch{window.GetHandle(), display, std::move(lost)};
    g_signal_connect_data(watched->widget, "destroy-event", G_CALLBACK(guardedAsHandled<reportTakenAway>),
                          watched, guarded<endWatch>, GConnectFlags{});
}
