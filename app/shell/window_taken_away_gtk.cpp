#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include "shell/window_taken_away.h"

namespace {

struct Watch {
    GtkWidget* widget;
    std::function<void()> lost;
    bool taken = false;
};

// The one window watched, for the display's error handler, which has no place for data of its own.
Watch* watched = nullptr;
XErrorHandler toolkitErrorHandler = nullptr;
// The display's code for a picture that no longer exists: the pictures drawn into a window go with it.
int missingPictureError = -1;

// Whether the display reports a window, pixmap or picture that no longer exists. Another program can
// destroy the watched window at any moment, and with it its inner windows and what was drawn into them;
// the toolkit learns of it only later, so requests it sent meanwhile name things that are gone, in an
// order nobody controls. Such a request did nothing that matters any more.
bool namesSomethingGone(const XErrorEvent& error) {
    return error.error_code == BadWindow || error.error_code == BadDrawable ||
           error.error_code == BadPixmap || error.error_code == missingPictureError;
}

// The toolkit's own handler would end the program at once on such an error, leaving the user's work, the
// engine's processes and its files behind; every other error still goes to it.
int ignoreErrorsOfTheLostWindow(Display* display, XErrorEvent* error) {
    if (watched != nullptr && namesSomethingGone(*error)) return 0;
    return toolkitErrorHandler(display, error);
}

void rememberMissingPictureError(Display* display) {
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    // The render extension's errors follow its first one in a fixed order; BadPicture is the second.
    if (XQueryExtension(display, "RENDER", &opcode, &firstEvent, &firstError))
        missingPictureError = firstError + 1;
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
// after the toolkit object is gone. The handler above cannot see them all: while GDK traps the errors of
// a request of its own, it puts its handler in place of ours, and that one ends the program on any error
// outside a trap. So the errors owed for the requests sent so far are taken now, by ours, and a trap left
// open covers every later request.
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

}  // namespace

void whenTakenAway(wxTopLevelWindow& window, std::function<void()> lost) {
    watched = new Watch{window.GetHandle(), std::move(lost)};
    g_signal_connect_data(
        watched->widget, "destroy-event", G_CALLBACK(reportTakenAway), watched,
        [](gpointer data, GClosure*) {
            if (watched == data) watched = nullptr;
            delete static_cast<Watch*>(data);
        },
        GConnectFlags{});
    if (toolkitErrorHandler == nullptr) {
        rememberMissingPictureError(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()));
        toolkitErrorHandler = XSetErrorHandler(ignoreErrorsOfTheLostWindow);
    }
}
