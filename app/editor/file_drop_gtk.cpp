#include <gtk/gtk.h>
#include <wx/textctrl.h>

#include <string>

#include "editor/file_drop.h"
#include "look/gtk_widgets.h"
#include "shell/guarded_callback.h"

namespace {

struct DropTarget {
    wxTextCtrl& editor;
    std::function<void(std::vector<std::filesystem::path>)> dropped;
    GdkAtom uriList = gdk_atom_intern_static_string("text/uri-list");
};

bool offers(GdkDragContext* context, GdkAtom target) {
    return g_list_find(gdk_drag_context_list_targets(context), target) != nullptr;
}

// A file manager offers its files both as a list of addresses and as text; the list is asked for first.
gboolean askForFiles(GtkWidget* view, GdkDragContext* context, gint, gint, guint time, gpointer data) {
    auto& target = *static_cast<DropTarget*>(data);
    if (!offers(context, target.uriList)) return FALSE;  // text: the edit box's own drop inserts it
    gtk_drag_get_data(view, context, target.uriList, time);
    return TRUE;
}

// Addresses that are not local files (a link from a browser) are text, inserted where the edit box's own
// drop would insert them: at the mark it keeps for the drop point.
void insertAtDropPoint(GtkTextView* view, const std::string& text) {
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
    GtkTextMark* dropPoint = gtk_text_buffer_get_mark(buffer, "gtk_drag_target");
    if (dropPoint == nullptr) return;
    GtkTextIter at;
    gtk_text_buffer_get_iter_at_mark(buffer, &at, dropPoint);
    gtk_text_buffer_begin_user_action(buffer);
    gtk_text_buffer_insert_interactive(buffer, &at, text.c_str(), static_cast<gint>(text.size()),
                                       gtk_text_view_get_editable(view));
    gtk_text_buffer_end_user_action(buffer);
}

// Only local files are loaded.
void takeFiles(GtkWidget* view, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint,
               guint time, gpointer targetPointer) {
    auto& target = *static_cast<DropTarget*>(targetPointer);
    if (gtk_selection_data_get_target(data) != target.uriList) return;  // text, for the edit box's own drop
    g_signal_stop_emission_by_name(view, "drag-data-received");
    std::vector<std::filesystem::path> files;
    bool otherAddresses = false;
    std::string addresses;
    gchar** uris = gtk_selection_data_get_uris(data);
    for (gchar** uri = uris; uris != nullptr && *uri != nullptr; ++uri) {
        addresses += (addresses.empty() ? "" : "\n") + std::string(*uri);
        if (gchar* file = g_filename_from_uri(*uri, nullptr, nullptr)) {
            files.emplace_back(file);
            g_free(file);
        } else {
            otherAddresses = true;
        }
    }
    g_strfreev(uris);
    if (files.empty() || otherAddresses) {
        insertAtDropPoint(GTK_TEXT_VIEW(view), addresses);
        gtk_drag_finish(context, TRUE, FALSE, time);
        return;
    }
    gtk_drag_finish(context, TRUE, FALSE, time);
    // The load may show its progress and the error box, each a loop of its own, which must not run
    // while the dragging program still waits for the drop to end.
    target.editor.CallAfter(
        [&target, files = std::move(files)]() mutable { target.dropped(std::move(files)); });
}

void deleteDropTarget(gpointer target, GClosure*) {
    delete static_cast<DropTarget*>(target);
}

}  // namespace

void whenFilesDropped(wxTextCtrl& editor, std::function<void(std::vector<std::filesystem::path>)> dropped) {
    GtkWidget* view = GTK_WIDGET(textViewOf(editor));
    // The edit box takes only text; a list of files alone would be refused.
    GtkTargetList* targets = gtk_drag_dest_get_target_list(view);
    gtk_target_list_add_uri_targets(targets, 0);
    auto* target = new DropTarget{editor, std::move(dropped)};
    g_signal_connect(view, "drag-drop", G_CALLBACK(guarded<askForFiles>), target);
    g_signal_connect_data(view, "drag-data-received", G_CALLBACK(guarded<takeFiles>), target,
                          guarded<deleteDropTarget>, GConnectFlags{});
}
