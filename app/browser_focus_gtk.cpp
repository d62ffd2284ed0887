#include "browser_focus.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include <wx/window.h>

namespace {

// Without a page the engine swallows Tab, so the pane passes it on itself.
gboolean passTabWithoutPage(GtkWidget* paneWidget, GdkEventKey* key, gpointer paneWindow) {
    const bool tab = key->keyval == GDK_KEY_Tab || key->keyval == GDK_KEY_ISO_Left_Tab;
    const auto modifiers = key->state & gtk_accelerator_get_default_mod_mask();
    if (!tab || (modifiers & ~GDK_SHIFT_MASK) != 0) return FALSE;
    if (webkit_web_view_get_uri(WEBKIT_WEB_VIEW(paneWidget)) != nullptr) return FALSE;
    static_cast<wxWindow*>(paneWindow)->Navigate((modifiers & GDK_SHIFT_MASK) == 0 ? wxNavigationKeyEvent::IsForward
                                                     : wxNavigationKeyEvent::IsBackward);
    return TRUE;
}

}  // namespace

void passFocusOnAtPageEnds(wxWindow& browserPane) {
    // The pane owns its widget, so the pointer stays valid for as long as the handler can run.
    g_signal_connect(browserPane.GetHandle(), "key-press-event", G_CALLBACK(passTabWithoutPage), &browserPane);
}
