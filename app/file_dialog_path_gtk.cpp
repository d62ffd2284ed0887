/*
 * Moves paths between a wxFileDialog and std::filesystem::path through the GTK chooser behind the
 * dialog, so file names stay bytes and skip wxString.
 */
#include <gtk/gtk.h>
#include <wx/filedlg.h>

#include "file_dialog_path.h"

namespace {

GtkFileChooser* chooserOf(wxFileDialog& dialog) {
    return GTK_FILE_CHOOSER(dialog.GetHandle());
}

}  // namespace

std::filesystem::path chosenPath(wxFileDialog& dialog) {
    gchar* filename = gtk_file_chooser_get_filename(chooserOf(dialog));
    if (filename == nullptr) return {};
    std::filesystem::path path(filename);
    // GTK gives the caller this string to free; the path holds its own copy by now.
    g_free(filename);
    return path;
}

void offerPath(wxFileDialog& dialog, const std::filesystem::path& path) {
    GtkFileChooser* chooser = chooserOf(dialog);
    gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
    const std::string name = path.filename().string();
    // GTK accepts a suggested name only when saving, and only as UTF-8.
    if (gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE &&
        g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr)) {
        gtk_file_chooser_set_current_name(chooser, name.c_str());
    } else {
        // Selecting the file by its bytes also offers a name the entry could not spell for saving.
        gtk_file_chooser_set_filename(chooser, path.c_str());
    }
}
