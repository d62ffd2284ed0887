/*
 * Walks a text iterator back from the end of the GTK buffer behind the control and copies out only
 * that span.
 */
#include "text_tail.h"

#include <gtk/gtk.h>
#include <wx/textctrl.h>

std::string textTail(const wxTextCtrl& editor, int count) {
    // A multi-line control is a scrolled window around the text view.
    GtkWidget* view = gtk_bin_get_child(GTK_BIN(editor.GetHandle()));
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
    GtkTextIter start, end;
    gtk_text_buffer_get_end_iter(buffer, &end);
    start = end;
    // Stops at the buffer's start, so a shorter text comes back whole.
    gtk_text_iter_backward_chars(&start, count);
    gchar* tail = gtk_text_buffer_get_slice(buffer, &start, &end, TRUE);
    std::string text(tail);
    g_free(tail);
    return text;
}
