#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include <vector>

#include "shell/guarded_callback.h"
#include "shell/window_taken_away.h"

// Last: its macros break the toolkit's headers.
#include <X11/Xlibint.h>

namespace {

struct Watch {
    GtkWidget* widget;
    std::function<void()> lost;
    bool taken = false;
};

// The one window watched, for the display's error hooks, which have no place for data of their own.
Watch* watched = nullptr;

using WireToError = Bool (*)(Display*, XErrorEvent*, xError*);

// An error that names a window, pixmap or picture that no longer exists, with what Xlib did with it before.
struct GoneError {
    int code;
    WireToError previous;
};
std::vector<GoneError> goneErrors;

// Another program can destroy the watched window at any moment, and with it its inner windows and what
// was drawn into them; the toolkit learns of it only later, so requests it sent meanwhile name things that
// are gone, in an order nobody controls. Such a request did nothing that matters any more, but the
// toolkit's handler would end the program at once, leaving the user's work, the engine's processes and
// its files behind. Xlib asks this hook before any handler, so it holds also while GDK traps the errors of
// a request of its own and has put its handler in place of every other; other errors still go on.
// Not guarded (see guarded_callback.h): Xlib calls it while it reads the connection, where no error box
// could show, and nothing in it throws.
Bool ignoreWhileWatched(Display* display, XErrorEvent* error, xError* wire) {
    if (watched != nullptr) return False;
    for (const GoneError& gone : goneErrors) {
        if (gone.code == error->error_code) return gone.previous(display, error, wire);
    }
    return True;
}

void hookErrorsOfThingsGone(Display* display) {
    std::vector<int> codes{BadWindow, BadDrawable, BadPixmap};
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    // The render extension's errors follow its first one in a fixed order; BadPicture is the second.
    if (XQueryExtension(display, "RENDER", &opcode, &firstEvent, &firstError))
        codes.push_back(firstError + 1);
    for (const int code : codes)
        goneErrors.push_back({code, XESetWireToError(display, code, ignoreWhileWatched)});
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
// after the toolkit object is gone and the hook above no longer holds. So the errors owed for the
// requests sent so far are taken now, while it does, and a trap left open covers every later request.
void ignoreEveryLaterError(GtkWidget* widget) {
    GdkDisplay* display = gtk_widget_get_display(widget);
    XSync(GDK_DISPLAY_XDISPLAY(display), False);
    gdk_x11_display_error_trap_push(display);
}

// GTK turns the display's notice that a window was destroyed into this event, and only for that.
gboolean reportTakenAway(GtkWidget* widget, GdkEvent*, gpointer data) {
    auto& watch = *static_cast<Watch*>(data);
    if (!watch.taken) {
        watch.taken = true;
        ignoreEveryLaterError(widget);
        closeEveryWindowBut(widget);
        watch.lost();
    }
    // GTK would destroy the widget now, under the feet of the toolkit object that owns it.
    return TRUE;
}

void forgetWatch(gpointer data, GClosure*) {
    if (watched == data) watched = nullptr;
    delete static_cast<Watch*>(data);
}

}  // namespace

void whenTakenAway(wxTopLevelWindow& window, std::function<void()> lost) {
    watched = new Watch{window.GetHandle(), std::move(lost)};
    g_signal_connect_data(watched->widget, "destroy-event", G_CALLBACK(guardedAsHandled<reportTakenAway>),
                          watched, guarded<forgetWatch>, GConnectFlags{});
    if (goneErrors.empty()) hookErrorsOfThingsGone(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()));
}
