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

// Whether a window that the display reports missing was the watched one or inside it. The display tells
// of the inner windows' end before the watched one's, and GDK forgets each as it hears of it; so a
// missing window that GDK no longer knows went with the watched one too, whether or not its own end has
// been heard of yet.
bool wentWithTheWatchedWindow(Display* display, XID missing) {
    if (watched == nullptr) return false;
    if (watched->taken) return true;
    GdkWindow* window = gdk_x11_window_lookup_for_display(gdk_x11_lookup_xdisplay(display), missing);
    return window == nullptr || gdk_window_get_toplevel(window) == gtk_widget_get_window(watched->widget);
}

// Requests that the toolkit sent for the window and its inner windows before it learnt that they had gone
// fail on the display. They did nothing that matters any more; the toolkit's own handler would end the
// program at once, leaving the engine's processes and files behind.
int ignoreErrorsOfTheLostWindow(Display* display, XErrorEvent* error) {
    if ((error->error_code == BadWindow || error->error_code == BadDrawable) &&
        wentWithTheWatchedWindow(display, error->resourceid))
        return 0;
    if (error->error_code == missingPictureError && watched != nullptr) return 0;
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

// GTK turns the display's notice that a window was destroyed into this event, and only for that.
gboolean reportTakenAway(GtkWidget* widget, GdkEvent*, gpointer data) {
    auto& watch = *static_cast<Watch*>(data);
    if (!watch.taken) {
        watch.taken = true;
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
