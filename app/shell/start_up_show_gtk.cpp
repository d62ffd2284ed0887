#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include <utility>

#include "shell/guarded_callback.h"
#include "shell/start_up_show.h"

namespace {

struct FirstPaint {
    std::function<void()> work;
    gulong drawHandler = 0;
};

gboolean runWork(gpointer data) {
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_REMOVE;
}

void deleteWork(gpointer data) {
    delete static_cast<std::function<void()>*>(data);
}

// Called once the window's own drawing is done. The work comes in the next turn of the loop, at a
// priority above that of the display's events, so no input gets there first.
gboolean scheduleAfterPaint(GtkWidget* window, cairo_t*, gpointer data) {
    auto& firstPaint = *static_cast<FirstPaint*>(data);
    g_idle_add_full(G_PRIORITY_HIGH, guarded<runWork>, new std::function<void()>(std::move(firstPaint.work)),
                    deleteWork);
    g_signal_handler_disconnect(window, firstPaint.drawHandler);
    return FALSE;
}

void deleteFirstPaint(gpointer data, GClosure*) {
    delete static_cast<FirstPaint*>(data);
}

}  // namespace

void showAsStarted(wxTopLevelWindow& mainWindow) {
    // A program started on this desktop gets no show command: the window opens in the normal state.
    mainWindow.Show();
}

void afterFirstShowing(wxTopLevelWindow& window, std::function<void()> work) {
    auto* firstPaint = new FirstPaint{std::move(work)};
    firstPaint->drawHandler =
        g_signal_connect_data(window.GetHandle(), "draw", G_CALLBACK(guarded<scheduleAfterPaint>), firstPaint,
                              deleteFirstPaint, G_CONNECT_AFTER);
}
