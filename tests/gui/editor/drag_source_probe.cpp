// A small program that other programs' drops come from, as a file manager's or a browser's would: a
// window at the top-left corner of the screen whose area can be dragged with the first mouse button.
//   drag_source_probe READY_FILE files URI...     offers the addresses as a list of files and as text
//   drag_source_probe READY_FILE uri-list URI...  offers only the list of files
//   drag_source_probe READY_FILE text TEXT        offers only text
// Once its window is on screen it writes the screen position of the window's centre to READY_FILE.
#include <gtk/gtk.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

enum Kind : guint { UriList, Text };

struct Offer {
    std::vector<std::string> uris;
    std::string text;
};

void giveData(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint kind, guint, gpointer offerPointer) {
    const auto& offer = *static_cast<Offer*>(offerPointer);
    if (kind == UriList) {
        std::vector<gchar*> uris;
        for (const auto& uri : offer.uris) uris.push_back(const_cast<gchar*>(uri.c_str()));
        uris.push_back(nullptr);
        gtk_selection_data_set_uris(data, uris.data());
    } else {
        gtk_selection_data_set_text(data, offer.text.c_str(), -1);
    }
}

gboolean reportReady(GtkWidget* window, GdkEvent*, gpointer readyFile) {
    gint x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(window), &x, &y);
    if (FILE* file = std::fopen(static_cast<const char*>(readyFile), "w")) {
        std::fprintf(file, "%d %d\n", x + gtk_widget_get_allocated_width(window) / 2,
                     y + gtk_widget_get_allocated_height(window) / 2);
        std::fclose(file);
    }
    return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    if (argc < 4) return 2;
    const std::string kind = argv[2];
    Offer offer;
    std::vector<GtkTargetEntry> targets;
    if (kind == "text") {
        offer.text = argv[3];
    } else {
        for (int i = 3; i < argc; ++i) offer.uris.push_back(argv[i]);
        for (const auto& uri : offer.uris) offer.text += (offer.text.empty() ? "" : "\n") + uri;
        targets.push_back({const_cast<gchar*>("text/uri-list"), 0, UriList});
    }
    if (kind != "uri-list") {
        targets.push_back({const_cast<gchar*>("UTF8_STRING"), 0, Text});
        targets.push_back({const_cast<gchar*>("text/plain;charset=utf-8"), 0, Text});
    }

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "drag source");
    gtk_window_set_default_size(GTK_WINDOW(window), 160, 120);
    gtk_window_move(GTK_WINDOW(window), 0, 0);
    GtkWidget* area = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(window), area);
    gtk_container_add(GTK_CONTAINER(area), gtk_label_new("drag me"));
    gtk_drag_source_set(area, GDK_BUTTON1_MASK, targets.data(), static_cast<gint>(targets.size()),
                        GDK_ACTION_COPY);
    g_signal_connect(area, "drag-data-get", G_CALLBACK(giveData), &offer);
    g_signal_connect(window, "map-event", G_CALLBACK(reportReady), argv[1]);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
