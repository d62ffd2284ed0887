#include <gtk/gtk.h>
#include <wx/filedlg.h>

#include "editor/file_dialog_choice.h"

namespace {

GtkFileChooser* chooserOf(wxFileDialog& dialog) {
    return GTK_FILE_CHOOSER(dialog.GetHandle());
}

}  // namespace

wxFileDialog* newFileDialog(wxWindow* parent, const wxString& filter, long style) {
    // GTK's own title for its file chooser, in the user's language; the window manager places it.
    const wxString title = wxString::FromUTF8(g_dgettext("gtk30", "Select a File"));
    return new wxFileDialog(parent, title, wxEmptyString, wxEmptyString, filter, style);
}

std::filesystem::path chosenPath(wxFileDialog& dialog) {
    gchar* filename = gtk_file_chooser_get_filename(chooserOf(dialog));
    if (filename == nullptr) return {};
    std::filesystem::path path(filename);
    g_free(filename);
    return path;
}

int chosenFilterIndex(wxFileDialog& dialog, int fallback) {
    GtkFileChooser* chooser = chooserOf(dialog);
    GSList* filters = gtk_file_chooser_list_filters(chooser);
    const int index = g_slist_index(filters, gtk_file_chooser_get_filter(chooser));
    g_slist_free(filters);
    return index < 0 ? fallback : index;
}

void offerPath(wxFileDialog& dialog, const std::filesystem::path& path) {
    GtkFileChooser* chooser = chooserOf(dialog);
    const std::string name = path.filename().string();
    if (gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE &&
        g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr)) {
        gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
        gtk_file_chooser_set_current_name(chooser, name.c_str());
    } else {
        // Selecting the file by its bytes opens its folder, and offers for saving a name the name box
        // could not spell.
        gtk_file_chooser_set_filename(chooser, path.c_str());
    }
}
