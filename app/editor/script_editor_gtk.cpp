#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "core/codec/character_names.h"
#include "core/codec/cp932_codec.h"
#include "core/codec/utf8.h"
#include "core/errors/nul_notice.h"
#include "core/script/clipboard_text.h"
#include "core/script/edit_history.h"
#include "core/script/line_breaks.h"
#include "editor/script_editor_native.h"
#include "editor/text_edits_gtk.h"
#include "look/gtk_widgets.h"
#include "shell/error_box.h"
#include "shell/guarded_callback.h"

namespace {

using Edit = mirunea::TextEdit<char32_t>;

std::optional<unsigned char> strayByte(gunichar character) {
    const auto first = static_cast<gunichar>(mirunea::firstEscapeCodePoint);
    if (character < first || character > first + 0xFF) return std::nullopt;
    return static_cast<unsigned char>(character - first);
}

// Every stray byte is encoded in UTF-8 starting with this byte, which few
// ordinary characters share.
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
    // Kept rather than asked of the view: while the control is frozen the view
    // shows another buffer.
    GtkTextBuffer* buffer;
    GtkTextTag* strayByteTag;

    mirunea::EditHistory<char32_t> history;
    bool recording = true;
    // The changes of the user action under way, as one edit, and what kind of
    // action it is.
    std::optional<Edit> pending;
    bool inUserAction = false;
    mirunea::EditKind pendingKind = mirunea::EditKind::Typing;

    // The replacement under way: how many characters of new text stand in front
    // of the old.
    int replacementLength = 0;
    int caretBefore = 0, selectionBoundBefore = 0;
    double horizontalScrollBefore = 0, verticalScrollBefore = 0;

    // A user action such as typing over a selection deletes and then inserts;
    // both are one edit.
    void Add(Edit change) {
        if (!pending || !mirunea::joinChange(*pending, change)) {
            Flush(mirunea::EditKind::Other);
            pending = std::move(change);
        }
        if (!inUserAction) Flush(mirunea::EditKind::Other);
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

    // Marks the stray bytes among the characters just inserted before `end`, and
    // only those: inserted text takes on the tag of a run it lands in.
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
    // Pasted or dropped text may break its lines with CR LF or a lone CR, which
    // the view would show as line breaks of their own; they become the editor's
    // one line break as they arrive.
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

// What the key bindings are about to do decides how the user action is
// recorded; deleting a selection is a step of its own, whichever key did it.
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

// A clipboard's text ends at its first NUL, so the paste takes only what stands
// before it. The raw data shows whether more followed; if so the user is told,
// once the paste is done.
void tellIfCutAtNul(GtkClipboard*, GtkSelectionData* data, gpointer) {
    const gint length = gtk_selection_data_get_length(data);
    if (length <= 0) return;
    const auto nul = mirunea::nulCuttingText(std::string_view(
        reinterpret_cast<const char*>(gtk_selection_data_get_data(data)), static_cast<std::size_t>(length)));
    if (nul) wxTheApp->CallAfter([nul] { showWarningBox(mirunea::pasteCutAtNulNotice(*nul)); });
}

void tellIfPasteCutAtNul(GdkAtom selection) {
    gtk_clipboard_request_contents(gtk_clipboard_get(selection), gdk_atom_intern_static_string("UTF8_STRING"),
                                   guarded<tellIfCutAtNul>, nullptr);
}

void onClipboardEdit(GtkTextView*, gpointer state) {
    static_cast<State*>(state)->pendingKind = mirunea::EditKind::Other;
}

void onPaste(GtkTextView* view, gpointer state) {
    onClipboardEdit(view, state);
    tellIfPasteCutAtNul(GDK_SELECTION_CLIPBOARD);
}

void onCaretMoved(GtkTextView*, GtkMovementStep, gint, gboolean, gpointer state) {
    static_cast<State*>(state)->history.EndRun();
}

gboolean onButtonPress(GtkWidget*, GdkEventButton* button, gpointer state) {
    static_cast<State*>(state)->history.EndRun();
    // The middle button pastes the primary selection.
    if (button->button == GDK_BUTTON_MIDDLE && button->type == GDK_BUTTON_PRESS)
        tellIfPasteCutAtNul(GDK_SELECTION_PRIMARY);
    return FALSE;
}

gboolean onKey(GtkWidget*, GdkEventKey* key, gpointer statePointer) {
    auto* state = static_cast<State*>(statePointer);
    return takeHistoryKey(*key, state->history, [&](const auto& step) { state->Apply(step); }) ? TRUE : FALSE;
}

// What the tooltip says of the character at `at`, or nothing. An invisible
// character takes no room, so the one just before the place pointed at counts
// as well.
std::optional<std::string> tooltipFor(GtkTextIter at) {
    if (const auto byte = strayByte(gtk_text_iter_get_char(&at))) {
        char text[64];
        std::snprintf(text, sizeof text, "文字にならないバイト 0x%02X", *byte);
        return text;
    }
    for (int step = 0; step < 2; ++step) {
        const gunichar character = gtk_text_iter_get_char(&at);
        if (mirunea::isInvisibleCharacter(character))
            return "見えない文字 " + mirunea::characterDescription(character);
        if (!gtk_text_iter_backward_char(&at)) break;
    }
    return std::nullopt;
}

// Names the stray byte or invisible character under the pointer, or at the
// caret when the tooltip is asked for by keyboard.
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
    const auto text = tooltipFor(at);
    if (!text) return FALSE;
    gtk_tooltip_set_text(tooltip, text->c_str());
    return TRUE;
}

gboolean isInvisible(gunichar character, gpointer) {
    return mirunea::isInvisibleCharacter(character);
}

// An invisible character shows as nothing, or as a line break where the text
// has none. Each one in sight gets a mark of the stray bytes' colours where it
// stands, at least a few pixels wide.
gboolean markInvisibleCharacters(GtkWidget* widget, cairo_t* cairo, gpointer) {
    GtkTextView* view = GTK_TEXT_VIEW(widget);
    GdkRectangle shown;
    gtk_text_view_get_visible_rect(view, &shown);
    GtkTextIter at, end;
    gtk_text_view_get_line_at_y(view, &at, shown.y, nullptr);
    gtk_text_view_get_line_at_y(view, &end, shown.y + shown.height, nullptr);
    gtk_text_iter_forward_to_line_end(&end);
    bool found = mirunea::isInvisibleCharacter(gtk_text_iter_get_char(&at)) ||
                 gtk_text_iter_forward_find_char(&at, guarded<isInvisible>, nullptr, &end);
    for (; found; found = gtk_text_iter_forward_find_char(&at, guarded<isInvisible>, nullptr, &end)) {
        GdkRectangle place;
        gtk_text_view_get_iter_location(view, &at, &place);
        int x = 0, y = 0;
        gtk_text_view_buffer_to_window_coords(view, GTK_TEXT_WINDOW_WIDGET, place.x, place.y, &x, &y);
        constexpr int narrowest = 5;
        const int width = std::max(place.width, narrowest);
        cairo_rectangle(cairo, x - (width - place.width) / 2 + 0.5, y + 0.5, width - 1, place.height - 1);
        cairo_set_source_rgb(cairo, 1.0, 0xD0 / 255.0, 0xD0 / 255.0);
        cairo_fill_preserve(cairo);
        cairo_set_source_rgb(cairo, 0xA0 / 255.0, 0, 0);
        cairo_set_line_width(cairo, 1);
        cairo_stroke(cairo);
    }
    return FALSE;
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
    g_signal_connect(state.buffer, "insert-text", G_CALLBACK(guarded<onInsert>), &state);
    g_signal_connect_after(state.buffer, "insert-text", G_CALLBACK(guarded<afterInsert>), &state);
    g_signal_connect(state.buffer, "delete-range", G_CALLBACK(guarded<onDelete>), &state);
    g_signal_connect(state.buffer, "begin-user-action", G_CALLBACK(guarded<onBeginUserAction>), &state);
    g_signal_connect(state.buffer, "end-user-action", G_CALLBACK(guarded<onEndUserAction>), &state);
    g_signal_connect(state.view, "backspace", G_CALLBACK(guarded<onBackspace>), &state);
    g_signal_connect(state.view, "delete-from-cursor", G_CALLBACK(guarded<onDeleteFromCursor>), &state);
    g_signal_connect(state.view, "paste-clipboard", G_CALLBACK(guarded<onPaste>), &state);
    g_signal_connect(state.view, "cut-clipboard", G_CALLBACK(guarded<onClipboardEdit>), &state);
    g_signal_connect(state.view, "move-cursor", G_CALLBACK(guarded<onCaretMoved>), &state);
    g_signal_connect(state.view, "button-press-event", G_CALLBACK(guarded<onButtonPress>), &state);
    g_signal_connect(state.view, "key-press-event", G_CALLBACK(guarded<onKey>), &state);
    gtk_widget_set_has_tooltip(GTK_WIDGET(state.view), TRUE);
    g_signal_connect(state.view, "query-tooltip", G_CALLBACK(guarded<onQueryTooltip>), &state);
    g_signal_connect_after(state.view, "draw", G_CALLBACK(guarded<markInvisibleCharacters>), nullptr);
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
