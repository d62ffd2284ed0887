#include <gtk/gtk.h>
#include <wx/filedlg.h>
#include <wx/utils.h>

#include "editor/file_dialog_choice.h"
#include "shell/guarded_callback.h"

namespace {

GtkFileChooser* chooserOf(wxFileDialog& dialog) {
    return GTK_FILE_CHOOSER(dialog.GetHandle());
}

// One of GTK's own stock labels in the user's language, without its access letter: "Save _As" is
// "名前を付けて保存(_A)" in Japanese, the title the system's own save dialog has on Windows.
wxString stockTitle(const char* label) {
    wxString title = wxString::FromUTF8(g_dpgettext2("gtk30", "Stock label", label));
    title.Replace("_", "&");
    return wxStripMenuCodes(title, wxStrip_Mnemonics | wxStrip_CJKMnemonics);
}

// Enter on a name typed into a folder that does not exist: GTK refuses such a name with a box of its own
// and keeps the dialog open, but the program must try the path and report that the file cannot be
// created there, as for any other place where it cannot be.
gboolean takeNameInMissingFolder(GtkWidget* window, GdkEventKey* key, gpointer dialog) {
    const bool enter =
        key->keyval == GDK_KEY_Return || key->keyval == GDK_KEY_KP_Enter || key->keyval == GDK_KEY_ISO_Enter;
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(window);
    if (!enter || gtk_file_chooser_get_action(chooser) != GTK_FILE_CHOOSER_ACTION_SAVE ||
        !GTK_IS_ENTRY(gtk_window_get_focus(GTK_WINDOW(window))))
        return FALSE;
    gchar* chosen = gtk_file_chooser_get_filename(chooser);
    if (chosen == nullptr) return FALSE;
    gchar* folder = g_path_get_dirname(chosen);
    const bool missing = !g_file_test(folder, G_FILE_TEST_IS_DIR);
    g_free(folder);
    g_free(chosen);
    if (!missing) return FALSE;
    static_cast<wxFileDialog*>(dialog)->EndModal(wxID_OK);
    return TRUE;
}

}  // namespace

wxFileDialog* newFileDialog(wxWindow* parent, const wxString& filter, long style) {
    // Titled as the system's own dialogs are on Windows, "開く" and "名前を付けて保存"; the window manager
    // places it.
    const wxString title = stockTitle((style & wxFD_SAVE) != 0 ? "Save _As" : "_Open");
    auto* dialog = new wxFileDialog(parent, title, wxEmptyString, wxEmptyString, filter, style);
    g_signal_connect(dialog->GetHandle(), "key-press-event", G_CALLBACK(guarded<takeNameInMissingFolder>),
                     dialog);
    return dialog;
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
