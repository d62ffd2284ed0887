#pragma once

#include <gtk/gtk.h>

// The last shown GTK top-level window of the given type (GTK_TYPE_MESSAGE_DIALOG, …), or null: how tests
// reach native dialogs that wxWidgets runs without a wx window of their own.
inline GtkWidget* shownGtkWindow(GType type) {
    GList* toplevels = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* item = toplevels; item != nullptr; item = item->next) {
        if (G_TYPE_CHECK_INSTANCE_TYPE(item->data, type) && gtk_widget_get_mapped(GTK_WIDGET(item->data))) {
            found = GTK_WIDGET(item->data);
        }
    }
    g_list_free(toplevels);
    return found;
}
