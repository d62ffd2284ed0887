#include <gtk/gtk.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "core/codec/cp932_codec.h"
#include "core/codec/utf8.h"
#include "core/script/edit_history.h"
#include "core/script/line_breaks.h"
#include "editor/script_editor_native.h"
#include "look/gtk_widgets.h"

namespace {

using Edit = mirunea::TextEdit<char32_t>;

std::u32string codePointsOf(const char* text, gssize length) {
    glong count = 0;
    gunichar* codePoints = g_utf8_to_ucs4_fast(text, length, &count);
    std::u32string result(codePoints, codePoints + count);
    g_free(codePoints);
    return result;
}

std::string utf8Of(const std::u32string& codePoints) {
    gchar* text = g_ucs4_to_utf8(reinterpret_cast<const gunichar*>(codePoints.data()),
                                 static_cast<glong>(codePoints.size()), nullptr, nullptr, nullptr);
    std::string result(text == nullptr ? "" : text);
    g_free(text);
    return result;
}

std::optional<unsigned char> strayByte(gunichar character) {
    const auto first = static_cast<gunichar>(mirunea::firstEscapeCodePoint);
    if (character < first || character > first + 0xFF) return std::nullopt;
    return static_cast<unsigned char>(character - first);
}

// Every stray byte is encoded in UTF-8 starting with this byte, which few ordinary characters share.
constexpr char strayByteLead = '\xF3';

}  // namespace

struct ScriptEditor::Native::State {
    explicit State(wxTextCtrl& editorControl)
        : control(editorControl),
          view(textViewOf(editorControl)),
          buffer(gtk_text_view_get_buffer(view)),
          // Stray bytes stand out as bytes, not as characters of the script.
          strayByteTag(gtk_text_buffer_create_tag(buffer, "stray-byte", "background", "#ffd0d0", "foreground",
                                                  "#a00000", nullptr)) {}

    wxTextCtrl& control;
    GtkTextView* view;
    // Kept rather than asked of the view: while the control is frozen the view shows another buffer.
    GtkTextBuffer* buffer;
    GtkTextTag* strayByteTag;

    mirunea::EditHistory<char32_t> history;
    bool recording = true;
    // The changes of the user action under way, as one edit, and what kind of action it is.
    std::optional<Edit> pending;
    bool inUserAction = false;
    mirunea::EditKind pendingKind = mirunea::EditKind::Typing;

    // The replacement under way: how many characters of new text stand in front of the old.
    int replacementLength = 0;
    int caretBefore = 0, selectionBoundBefore = 0;
    double horizontalScrollBefore = 0, verticalScrollBefore = 0;

    // A user action such as typing over a selection deletes and then inserts; both are one edit.
    void Add(Edit change) {
        if (pending && !Joins(*pending, change)) Flush(mirunea::EditKind::Other);
        if (!pending) {
            pending = std::move(change);
        } else if (!change.inserted.empty()) {
            pending->inserted += change.inserted;
        } else if (change.at == pending->at) {
            pending->removed += change.removed;
        } else {
            pending->removed.insert(0, change.removed);
            pending->at = change.at;
        }
        if (!inUserAction) Flush(mirunea::EditKind::Other);
    }

    static bool Joins(const Edit& edit, const Edit& change) {
        if (!change.inserted.empty()) return change.at == edit.at + edit.inserted.size();
        return edit.inserted.empty() &&
               (change.at == edit.at || change.at + change.removed.size() == edit.at);
    }

    void Flush(mirunea::EditKind kind) {
        if (pending) history.Record(kind, std::move(*pending));
        pending.reset();
    }

    // Makes an undo or redo step without recording it.
    void Apply(const std::optional<Edit>& edit) {
        if (!edit) return;
        recording = false;
        GtkTextIter start, end;
        gtk_text_buffer_get_iter_at_offset(buffer, &start, static_cast<gint>(edit->at));
        gtk_text_buffer_get_iter_at_offset(buffer, &end, static_cast<gint>(edit->at + edit->removed.size()));
        gtk_text_buffer_delete(buffer, &start, &end);
        const std::string inserted = utf8Of(edit->inserted);
        gtk_text_buffer_insert(buffer, &start, inserted.c_str(), static_cast<gint>(inserted.size()));
        gtk_text_buffer_place_cursor(buffer, &start);
        recording = true;
        gtk_text_view_scroll_mark_onscreen(view, gtk_text_buffer_get_insert(buffer));
    }

    template <typename Change>
    void ChangeWithoutHistory(Change change) {
        recording = false;
        change();
        recording = true;
    }

    // Marks the stray bytes among the characters just inserted before `end`, and only those: inserted
    // text takes on the tag of a run it lands in.
    void MarkStrayBytes(const char* text, int length, const GtkTextIter& end) {
        GtkTextIter start = end;
        gtk_text_iter_backward_chars(&start, static_cast<gint>(g_utf8_strlen(text, length)));
        gtk_text_buffer_remove_tag(buffer, strayByteTag, &start, &end);
        if (std::string_view(text, static_cast<std::size_t>(length)).find(strayByteLead) ==
            std::string_view::npos) {
            return;
        }
        GtkTextIter runStart = start;
        bool inRun = false;
        for (GtkTextIter at = start; !gtk_text_iter_equal(&at, &end); gtk_text_iter_forward_char(&at)) {
            const bool stray = strayByte(gtk_text_iter_get_char(&at)).has_value();
            if (stray && !inRun) runStart = at;
            if (!stray && inRun) gtk_text_buffer_apply_tag(buffer, strayByteTag, &runStart, &at);
            inRun = stray;
        }
        if (inRun) gtk_text_buffer_apply_tag(buffer, strayByteTag, &runStart, &end);
    }
};

namespace {

using State = ScriptEditor::Native::State;

void onInsert(GtkTextBuffer* buffer, GtkTextIter* at, gchar* text, gint length, gpointer statePointer) {
    auto* state = static_cast<State*>(statePointer);
    const std::string_view inserted(text, static_cast<std::size_t>(length));
    // Pasted or dropped text may break its lines with CR LF or a lone CR, which the view would show as
    // line breaks of their own; they become the editor's one line break as they arrive.
    if (inserted.find('\r') != std::string_view::npos) {
        g_signal_stop_emission_by_name(buffer, "insert-text");
        const std::string normalised = mirunea::withEditorLineBreaks(inserted);
        gtk_text_buffer_insert(buffer, at, normalised.c_str(), static_cast<gint>(normalised.size()));
        return;
    }
    if (state->recording)
        state->Add({static_cast<std::size_t>(gtk_text_iter_get_offset(at)), {}, codePointsOf(text, length)});
}

void afterInsert(GtkTextBuffer*, GtkTextIter* end, gchar* text, gint length, gpointer state) {
    static_cast<State*>(state)->MarkStrayBytes(text, length, *end);
}

void onDelete(GtkTextBuffer* buffer, GtkTextIter* start, GtkTextIter* end, gpointer statePointer) {
    auto* state = static_cast<State*>(statePointer);
    if (!state->recording) return;
    gchar* text = gtk_text_buffer_get_slice(buffer, start, end, TRUE);
    state->Add({static_cast<std::size_t>(gtk_text_iter_get_offset(start)), codePointsOf(text, -1), {}});
    g_free(text);
}

void onBeginUserAction(GtkTextBuffer*, gpointer state) {
    static_cast<State*>(state)->inUserAction = true;
}

void onEndUserAction(GtkTextBuffer*, gpointer statePointer) {
    auto* state = static_cast<State*>(statePointer);
    state->inUserAction = false;
    state->Flush(state->pendingKind);
    state->pendingKind = mirunea::EditKind::Typing;
}

// What the key bindings are about to do decides how the user action is recorded; deleting a selection
// is a step of its own, whichever key did it.
void onBackspace(GtkTextView*, gpointer statePointer) {
    auto* state = static_cast<State*>(statePointer);
    state->pendingKind = gtk_text_buffer_get_has_selection(state->buffer)
                             ? mirunea::EditKind::Other
                             : mirunea::EditKind::DeletingBackward;
}

void onDeleteFromCursor(GtkTextView*, GtkDeleteType, gint count, gpointer statePointer) {
    auto* state = static_cast<State*>(statePointer);
    state->pendingKind = gtk_text_buffer_get_has_selection(state->buffer) ? mirunea::EditKind::Other
                         : count < 0 ? mirunea::EditKind::DeletingBackward
                                     : mirunea::EditKind::DeletingForward;
}

void onClipboardEdit(GtkTextView*, gpointer state) {
    static_cast<State*>(state)->pendingKind = mirunea::EditKind::Other;
}

void onCaretMoved(GtkTextView*, GtkMovementStep, gint, gboolean, gpointer state) {
    static_cast<State*>(state)->history.EndRun();
}

gboolean onButtonPress(GtkWidget*, GdkEventButton*, gpointer state) {
    static_cast<State*>(state)->history.EndRun();
    return FALSE;
}

gboolean onKey(GtkWidget*, GdkEventKey* key, gpointer statePointer) {
    auto* state = static_cast<State*>(statePointer);
    const auto modifiers = key->state & gtk_accelerator_get_default_mod_mask();
    const guint letter = gdk_keyval_to_lower(key->keyval);
    if (modifiers == GDK_CONTROL_MASK && letter == GDK_KEY_z) {
        state->Apply(state->history.Undo());
    } else if ((modifiers == GDK_CONTROL_MASK && letter == GDK_KEY_y) ||
               (modifiers == (GDK_CONTROL_MASK | GDK_SHIFT_MASK) && letter == GDK_KEY_z)) {
        state->Apply(state->history.Redo());
    } else {
        return FALSE;
    }
    return TRUE;
}

// Names the stray byte under the pointer, or at the caret when the tooltip is asked for by keyboard.
gboolean onQueryTooltip(GtkWidget* widget, gint x, gint y, gboolean byKeyboard, GtkTooltip* tooltip,
                        gpointer statePointer) {
    auto* state = static_cast<State*>(statePointer);
    GtkTextIter at;
    if (byKeyboard) {
        gtk_text_buffer_get_iter_at_mark(state->buffer, &at, gtk_text_buffer_get_insert(state->buffer));
    } else {
        gint bufferX = 0, bufferY = 0;
        gtk_text_view_window_to_buffer_coords(GTK_TEXT_VIEW(widget), GTK_TEXT_WINDOW_WIDGET, x, y, &bufferX,
                                              &bufferY);
        if (!gtk_text_view_get_iter_at_location(GTK_TEXT_VIEW(widget), &at, bufferX, bufferY)) return FALSE;
    }
    const auto byte = strayByte(gtk_text_iter_get_char(&at));
    if (!byte) return FALSE;
    char text[64];
    std::snprintf(text, sizeof text, "文字にならないバイト 0x%02X", *byte);
    gtk_tooltip_set_text(tooltip, text);
    return TRUE;
}

std::string sliceOf(GtkTextBuffer* buffer, const GtkTextIter& start, const GtkTextIter& end) {
    gchar* slice = gtk_text_buffer_get_slice(buffer, &start, &end, TRUE);
    std::string text(slice);
    g_free(slice);
    return text;
}

void keepScrollBarsShown(wxTextCtrl& control) {
    GtkWidget* widget = control.GetHandle();
    if (!GTK_IS_SCROLLED_WINDOW(widget)) return;
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(widget), FALSE);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(widget), GTK_POLICY_ALWAYS, GTK_POLICY_ALWAYS);
}

GtkAdjustment* horizontalAdjustment(GtkTextView* view) {
    return gtk_scrollable_get_hadjustment(GTK_SCROLLABLE(view));
}
GtkAdjustment* verticalAdjustment(GtkTextView* view) {
    return gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(view));
}

}  // namespace

ScriptEditor::Native::Native(wxTextCtrl& control) : state_(std::make_unique<State>(control)) {
    State& state = *state_;
    keepScrollBarsShown(control);
    g_signal_connect(state.buffer, "insert-text", G_CALLBACK(onInsert), &state);
    g_signal_connect_after(state.buffer, "insert-text", G_CALLBACK(afterInsert), &state);
    g_signal_connect(state.buffer, "delete-range", G_CALLBACK(onDelete), &state);
    g_signal_connect(state.buffer, "begin-user-action", G_CALLBACK(onBeginUserAction), &state);
    g_signal_connect(state.buffer, "end-user-action", G_CALLBACK(onEndUserAction), &state);
    g_signal_connect(state.view, "backspace", G_CALLBACK(onBackspace), &state);
    g_signal_connect(state.view, "delete-from-cursor", G_CALLBACK(onDeleteFromCursor), &state);
    g_signal_connect(state.view, "paste-clipboard", G_CALLBACK(onClipboardEdit), &state);
    g_signal_connect(state.view, "cut-clipboard", G_CALLBACK(onClipboardEdit), &state);
    g_signal_connect(state.view, "move-cursor", G_CALLBACK(onCaretMoved), &state);
    g_signal_connect(state.view, "button-press-event", G_CALLBACK(onButtonPress), &state);
    g_signal_connect(state.view, "key-press-event", G_CALLBACK(onKey), &state);
    gtk_widget_set_has_tooltip(GTK_WIDGET(state.view), TRUE);
    g_signal_connect(state.view, "query-tooltip", G_CALLBACK(onQueryTooltip), &state);
}

ScriptEditor::Native::~Native() {
    // The control may outlive the editor while its window is taken down.
    g_signal_handlers_disconnect_by_data(state_->buffer, state_.get());
    g_signal_handlers_disconnect_by_data(state_->view, state_.get());
}

std::string ScriptEditor::Native::Text() const {
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(state_->buffer, &start, &end);
    return sliceOf(state_->buffer, start, end);
}

bool ScriptEditor::Native::Holds(std::string_view text) const {
    return static_cast<std::size_t>(gtk_text_buffer_get_char_count(state_->buffer)) ==
               mirunea::utf8::characterCount(text) &&
           Text() == text;
}

std::string ScriptEditor::Native::Tail(std::size_t count) const {
    GtkTextIter start, end;
    gtk_text_buffer_get_end_iter(state_->buffer, &end);
    start = end;
    gtk_text_iter_backward_chars(&start, static_cast<gint>(count));
    return sliceOf(state_->buffer, start, end);
}

bool ScriptEditor::Native::Append(std::string_view text) {
    State& state = *state_;
    state.ChangeWithoutHistory([&] {
        GtkTextIter end;
        gtk_text_buffer_get_end_iter(state.buffer, &end);
        gtk_text_buffer_insert(state.buffer, &end, text.data(), static_cast<gint>(text.size()));
        gtk_text_buffer_place_cursor(state.buffer, &end);
    });
    state.history.AppendedAtEnd();
    gtk_text_view_scroll_mark_onscreen(state.view, gtk_text_buffer_get_insert(state.buffer));
    return true;
}

void ScriptEditor::Native::BeginReplacement() {
    State& state = *state_;
    GtkTextIter caret, bound;
    gtk_text_buffer_get_iter_at_mark(state.buffer, &caret, gtk_text_buffer_get_insert(state.buffer));
    gtk_text_buffer_get_iter_at_mark(state.buffer, &bound, gtk_text_buffer_get_selection_bound(state.buffer));
    state.caretBefore = gtk_text_iter_get_offset(&caret);
    state.selectionBoundBefore = gtk_text_iter_get_offset(&bound);
    state.horizontalScrollBefore = gtk_adjustment_get_value(horizontalAdjustment(state.view));
    state.verticalScrollBefore = gtk_adjustment_get_value(verticalAdjustment(state.view));
    state.replacementLength = 0;
    state.recording = false;
    // A frozen control neither draws nor lays out the text while it grows.
    state.control.Freeze();
}

bool ScriptEditor::Native::AddToReplacement(std::string_view piece) {
    State& state = *state_;
    GtkTextIter at;
    gtk_text_buffer_get_iter_at_offset(state.buffer, &at, state.replacementLength);
    gtk_text_buffer_insert(state.buffer, &at, piece.data(), static_cast<gint>(piece.size()));
    state.replacementLength = gtk_text_iter_get_offset(&at);
    return true;
}

void ScriptEditor::Native::FinishReplacement() {
    State& state = *state_;
    GtkTextIter start, end;
    gtk_text_buffer_get_iter_at_offset(state.buffer, &start, state.replacementLength);
    gtk_text_buffer_get_end_iter(state.buffer, &end);
    gtk_text_buffer_delete(state.buffer, &start, &end);
    gtk_text_buffer_get_start_iter(state.buffer, &start);
    gtk_text_buffer_place_cursor(state.buffer, &start);
    state.history.Forget();
    state.recording = true;
    state.control.Thaw();
    gtk_adjustment_set_value(horizontalAdjustment(state.view), 0);
    gtk_adjustment_set_value(verticalAdjustment(state.view), 0);
}

void ScriptEditor::Native::CancelReplacement() noexcept {
    State& state = *state_;
    GtkTextIter start, end;
    gtk_text_buffer_get_start_iter(state.buffer, &start);
    gtk_text_buffer_get_iter_at_offset(state.buffer, &end, state.replacementLength);
    gtk_text_buffer_delete(state.buffer, &start, &end);
    GtkTextIter caret, bound;
    gtk_text_buffer_get_iter_at_offset(state.buffer, &caret, state.caretBefore);
    gtk_text_buffer_get_iter_at_offset(state.buffer, &bound, state.selectionBoundBefore);
    gtk_text_buffer_select_range(state.buffer, &caret, &bound);
    state.recording = true;
    state.control.Thaw();
    gtk_adjustment_set_value(horizontalAdjustment(state.view), state.horizontalScrollBefore);
    gtk_adjustment_set_value(verticalAdjustment(state.view), state.verticalScrollBefore);
}
