/*
 * Keeps undo and redo for a text view by listening to its buffer's insert and delete signals. Each
 * change becomes an edit on the `done` stack; the key handler moves edits between `done` and
 * `undone`, applying them to the buffer on the way. Since that raises the same signals again, the
 * `recording` flag, shared by the handlers and the program's own changes, tells which changes to
 * note.
 */
#include <gtk/gtk.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "editor_undo.h"
#include "gtk_widgets.h"

namespace {

struct Edit {
    enum class Kind { Insert, Delete } kind;
    int offset;
    std::string text;  // UTF-8
    // Counted in characters, as GTK's offsets are: "あ" is three bytes but moves an offset by one.
    int length() const {
        return static_cast<int>(g_utf8_strlen(text.c_str(), static_cast<gssize>(text.size())));
    }
};

}  // namespace

struct EditorUndo::Native {
    GtkWidget* view = nullptr;
    GtkTextBuffer* buffer = nullptr;
    std::vector<Edit> undone, done;
    bool recording = true;

    void Record(Edit edit) {
        if (!recording) return;
        // A new edit makes the undone ones stale, as their offsets belong to a text that no longer
        // comes next.
        undone.clear();
        // Typing runs together into one step, up to the end of a line.
        if (!done.empty() && edit.kind == Edit::Kind::Insert && done.back().kind == Edit::Kind::Insert &&
            edit.offset == done.back().offset + done.back().length() && done.back().text.back() != '\n') {
            // With "ab" inserted at 5, a "c" at 7 (5 + 2) extends that step to "abc"; a "c" at 4
            // would start a new one.
            done.back().text += edit.text;
            return;
        }
        done.push_back(std::move(edit));
    }

    // Applies an edit, or its reverse, without recording it.
    void Apply(const Edit& edit, bool reverse) {
        recording = false;
        GtkTextIter start, end;
        gtk_text_buffer_get_iter_at_offset(buffer, &start, edit.offset);
        // Inserts when redoing an insertion or undoing a deletion; the other two cases delete.
        if ((edit.kind == Edit::Kind::Insert) != reverse) {
            gtk_text_buffer_insert(buffer, &start, edit.text.c_str(), static_cast<gint>(edit.text.size()));
            // Inserting invalidates iterators, so the end is looked up afresh by offset.
            gtk_text_buffer_get_iter_at_offset(buffer, &end, edit.offset + edit.length());
            gtk_text_buffer_place_cursor(buffer, &end);
        } else {
            gtk_text_buffer_get_iter_at_offset(buffer, &end, edit.offset + edit.length());
            gtk_text_buffer_delete(buffer, &start, &end);
            gtk_text_buffer_place_cursor(buffer, &start);
        }
        recording = true;
    }

    void Step(std::vector<Edit>& from, std::vector<Edit>& to, bool reverse) {
        if (from.empty()) return;
        // The edit moves over unreversed; `reverse` alone gives the direction, so it can go back
        // and forth any number of times.
        Edit edit = std::move(from.back());
        from.pop_back();
        Apply(edit, reverse);
        to.push_back(std::move(edit));
    }
};

namespace {

// Runs before the buffer's default handler inserts, so `at` is still the offset where the text
// will begin.
void onInsert(GtkTextBuffer*, GtkTextIter* at, gchar* text, gint length, gpointer native) {
    static_cast<EditorUndo::Native*>(native)->Record({Edit::Kind::Insert, gtk_text_iter_get_offset(at),
                                                      std::string(text, static_cast<std::size_t>(length))});
}

void onDelete(GtkTextBuffer* buffer, GtkTextIter* start, GtkTextIter* end, gpointer native) {
    // The text is still in the buffer at this point, the last chance to copy it for undo.
    gchar* text = gtk_text_buffer_get_slice(buffer, start, end, TRUE);
    static_cast<EditorUndo::Native*>(native)->Record(
        {Edit::Kind::Delete, gtk_text_iter_get_offset(start), text});
    g_free(text);
}

gboolean onKey(GtkWidget*, GdkEventKey* key, gpointer nativePointer) {
    auto* native = static_cast<EditorUndo::Native*>(nativePointer);
    // The mask drops Caps Lock and Num Lock, which would otherwise defeat the exact comparisons
    // below.
    const auto modifiers = key->state & gtk_accelerator_get_default_mod_mask();
    const guint letter = gdk_keyval_to_lower(key->keyval);
    if (modifiers == GDK_CONTROL_MASK && letter == GDK_KEY_z) {
        native->Step(native->done, native->undone, true);
    } else if ((modifiers == GDK_CONTROL_MASK && letter == GDK_KEY_y) ||
               (modifiers == (GDK_CONTROL_MASK | GDK_SHIFT_MASK) && letter == GDK_KEY_z)) {
        native->Step(native->undone, native->done, false);
    } else {
        return FALSE;
    }
    // The key counts as handled even when the stack was empty, so it goes no further.
    return TRUE;
}

}  // namespace

EditorUndo::EditorUndo(wxTextCtrl& editor) : native_(std::make_unique<Native>()) {
    native_->view = GTK_WIDGET(textViewOf(editor));
    native_->buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(native_->view));
    g_signal_connect(native_->buffer, "insert-text", G_CALLBACK(onInsert), native_.get());
    g_signal_connect(native_->buffer, "delete-range", G_CALLBACK(onDelete), native_.get());
    g_signal_connect(native_->view, "key-press-event", G_CALLBACK(onKey), native_.get());
}

EditorUndo::~EditorUndo() {
    // The control may outlive this history while its window is taken down.
    g_signal_handlers_disconnect_by_data(native_->buffer, native_.get());
    g_signal_handlers_disconnect_by_data(native_->view, native_.get());
}

void EditorUndo::ChangeWithoutHistory(const std::function<void()>& change) {
    native_->done.clear();
    native_->undone.clear();
    native_->recording = false;
    // Recording must resume even when the change throws, or later typing would never reach the
    // history.
    try {
        change();
    } catch (...) {
        native_->recording = true;
        throw;
    }
    native_->recording = true;
}
