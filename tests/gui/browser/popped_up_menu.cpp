/*
 * Walks GTK's own widget tree to find the items of an open menu and to read their labels.
 */
#include "tests/gui/browser/popped_up_menu.h"

std::vector<GtkWidget*> poppedUpMenuItems() {
    std::vector<GtkWidget*> items;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* window = toplevels; window != nullptr; window = window->next) {
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(window->data));
        // GTK puts a popped-up menu into a toplevel of its own; an unmapped one is not showing.
        if (!gtk_widget_get_mapped(GTK_WIDGET(window->data)) || child == nullptr || !GTK_IS_MENU(child))
            continue;
        GList* children = gtk_container_get_children(GTK_CONTAINER(child));
        for (GList* item = children; item != nullptr; item = item->next)
            if (gtk_widget_get_visible(GTK_WIDGET(item->data))) items.push_back(GTK_WIDGET(item->data));
        // Frees only the list: the menu still owns the items, so the returned pointers last no
        // longer than they do.
        g_list_free(children);
    }
    g_list_free(toplevels);
    return items;
}

std::string labelIn(GtkWidget* widget) {
    if (GTK_IS_LABEL(widget)) return gtk_label_get_text(GTK_LABEL(widget));
    if (!GTK_IS_CONTAINER(widget)) return "";
    std::string text;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    // Depth first, and an empty label does not end the search.
    for (GList* child = children; child != nullptr && text.empty(); child = child->next)
        text = labelIn(GTK_WIDGET(child->data));
    g_list_free(children);
    return text;
}
