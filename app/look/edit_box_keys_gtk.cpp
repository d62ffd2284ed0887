#include <gtk/gtk.h>
#include <wx/window.h>

#include "look/edit_box_keys.h"
#include "look/gtk_widgets.h"
#include "shell/guarded_callback.h"

namespace {

bool isArrow(guint keyval) {
    switch (keyval) {
        case GDK_KEY_Up:
        case GDK_KEY_Down:
        case GDK_KEY_Left:
        case GDK_KEY_Right:
        case GDK_KEY_KP_Up:
        case GDK_KEY_KP_Down:
        case GDK_KEY_KP_Left:
        case GDK_KEY_KP_Right:
            return true;
        default:
            return false;
    }
}

bool isEnter(guint keyval) {
    return keyval == GDK_KEY_Return || keyval == GDK_KEY_KP_Enter || keyval == GDK_KEY_ISO_Enter;
}

// Runs after the widget's own handling: what it left unhandled goes no further, so the window neither
// moves the focus by direction nor presses its default button.
gboolean stopArrow(GtkWidget*, GdkEventKey* key, gpointer) {
    return isArrow(key->keyval) ? TRUE : FALSE;
}

gboolean stopEnter(GtkWidget*, GdkEventKey* key, gpointer) {
    return isEnter(key->keyval) ? TRUE : FALSE;
}

// A text view that cannot move its cursor further hands the focus on by direction unless told not to.
gboolean stayPut(GtkWidget*, GtkDirectionType, gpointer) {
    return TRUE;
}

}  // namespace

void keepArrowKeys(wxWindow& control) {
    GtkWidget* widget = focusWidgetOf(control);
    g_signal_connect_after(widget, "key-press-event", G_CALLBACK(guarded<stopArrow>), nullptr);
    g_signal_connect(widget, "keynav-failed", G_CALLBACK(guardedAsHandled<stayPut>), nullptr);
}

void keepEnterKey(wxWindow& multiLineEditBox) {
    g_signal_connect_after(focusWidgetOf(multiLineEditBox), "key-press-event", G_CALLBACK(guarded<stopEnter>),
                           nullptr);
}
