#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include <memory>

#include "browser/browser_focus.h"
#include "browser/browser_pane_gtk.h"
#include "shell/guarded_callback.h"

namespace {

// The time of the last Tab key press that went to the page.
struct TabGivenToPage {
    guint32 time = 0;
};

bool isTab(guint keyval, guint state) {
    const bool tabKey = keyval == GDK_KEY_Tab || keyval == GDK_KEY_ISO_Left_Tab;
    return tabKey && (state & gtk_accelerator_get_default_mod_mask() & ~GDK_SHIFT_MASK) == 0;
}

gboolean rememberTab(GtkWidget*, GdkEventKey* key, gpointer tabGivenToPage) {
    if (isTab(key->keyval, key->state)) static_cast<TabGivenToPage*>(tabGivenToPage)->time = key->time;
    return FALSE;
}

// The engine's view comes with the first page; its key presses are watched from the first time it has
// the focus.
void watchView(GtkContainer*, GtkWidget* view, gpointer tabGivenToPage) {
    constexpr char watchedKey[] = "mirunea-tab-watched";
    if (view == nullptr || g_object_get_data(G_OBJECT(view), watchedKey) != nullptr) return;
    g_object_set_data(G_OBJECT(view), watchedKey, GINT_TO_POINTER(1));
    g_signal_connect(view, "key-press-event", G_CALLBACK(guarded<rememberTab>), tabGivenToPage);
}

}  // namespace

void passFocusOnAtPageEnds(BrowserPane& browserPane, wxTopLevelWindow& window) {
    GtkWidget* holder = BrowserPane::Native::of(browserPane).holder;
    // Until the engine's view is inside it, the pane itself is what takes the focus.
    gtk_widget_set_can_focus(holder, TRUE);

    // At the page's end the engine hands on the focus and then sends the same key press round again,
    // which would move the focus once more, past the control that just got it.
    auto tabGivenToPage = std::make_shared<TabGivenToPage>();
    g_signal_connect(holder, "set-focus-child", G_CALLBACK(guarded<watchView>), tabGivenToPage.get());

    // Every key press reaches the window before the focused control, so Tab is sorted out there. The
    // window outlives the pane and its view, so the shared time does too.
    window.Bind(wxEVT_CHAR_HOOK, [&browserPane, &window, holder, tabGivenToPage](wxKeyEvent& event) {
        if (event.GetKeyCode() != WXK_TAB || (event.GetModifiers() & ~wxMOD_SHIFT) != 0) {
            event.Skip();
            return;
        }
        const bool secondRound = tabGivenToPage->time != 0 && event.GetTimestamp() == tabGivenToPage->time;
        if (gtk_window_get_focus(GTK_WINDOW(window.GetHandle())) == holder) {
            // No page yet: the engine would keep Tab to itself, so the pane passes it on.
            browserPane.Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward
                                                   : wxNavigationKeyEvent::IsForward);
        } else if (!secondRound) {
            event.Skip();
        }
    });
}
