/*
 * Reads and replaces a text control's contents through the GtkTextBuffer behind it. Both readers
 * set two iterators and share one slice helper, so text comes straight from the buffer as UTF-8.
 */
#include <gtk/gtk.h>
#include <wx/textctrl.h>

#include "editor_text.h"
#include "gtk_widgets.h"

namespace {

GtkTextBuffer* bufferOf(const wxTextCtrl& editor) {
    return gtk_text_view_get_buffer(textViewOf(editor));
}

// The slice, hidden text included, is allocated by GTK, so it is copied and then freed here.
std::string sliceOf(GtkTextBuffer* buffer, const GtkTextIter& start, const GtkTextIter& end) {
    gchar* slice = gtk_text_buffer_get_slice(buffer, &start, &end, TRUE);
    std::string text(slice);
    g_free(slice);
    return text;
}

}  // namespace

std::string textTail(const wxTextCtrl& editor, int count) {
    GtkTextBuffer* buffer = bufferOf(editor);
    GtkTextIter start, end;
    gtk_text_buffer_get_end_iter(buffer, &end);
    start = end;
    // Counts characters, not bytes, and stops at the buffer's start when the text is shorter than
    // `count`.
    gtk_text_iter_backward_chars(&start, count);
    return sliceOf(buffer, start, end);
}

std::string editorText(const wxTextCtrl& editor) {
    GtkTextBuffer* buffer = bufferOf(editor);
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    return sliceOf(buffer, start, end);
}

void replaceEditorText(wxTextCtrl& editor, std::string_view text) {
    GtkTextBuffer* buffer = bufferOf(editor);
    gtk_text_buffer_set_text(buffer, text.data(), static_cast<gint>(text.size()));
    GtkTextIter start;
    gtk_text_buffer_get_start_iter(buffer, &start);
    gtk_text_buffer_place_cursor(buffer, &start);
}
