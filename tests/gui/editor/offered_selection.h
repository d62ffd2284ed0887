#pragma once

#include <gtk/gtk.h>

#include <string>

// Offers bytes on a selection (the clipboard, or the primary selection that the middle button pastes) as
// another program does: as UTF8_STRING only, byte for byte. GTK hands such data to a paste as it came,
// where its own text/plain forms would already have their line breaks made LF.
inline void offerAsAnotherProgram(GdkAtom selection, const std::string& bytes) {
    static const GtkTargetEntry utf8Only[] = {{const_cast<gchar*>("UTF8_STRING"), 0, 0}};
    const auto give = +[](GtkClipboard*, GtkSelectionData* data, guint, gpointer offered) {
        const auto& text = *static_cast<const std::string*>(offered);
        gtk_selection_data_set(data, gdk_atom_intern_static_string("UTF8_STRING"), 8,
                               reinterpret_cast<const guchar*>(text.data()), static_cast<gint>(text.size()));
    };
    const auto forget = +[](GtkClipboard*, gpointer offered) { delete static_cast<std::string*>(offered); };
    gtk_clipboard_set_with_data(gtk_clipboard_get(selection), utf8Only, 1, give, forget,
                                new std::string(bytes));
}
