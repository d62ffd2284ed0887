#include <gtk/gtk.h>
#include <wx/textctrl.h>

#include <optional>
#include <string>

#include "core/script/edit_history.h"
#include "editor/address_box.h"
#include "editor/text_edits_gtk.h"
#include "shell/guarded_callback.h"

namespace {

using Edit = mirunea::TextEdit<char32_t>;

// GTK's entry keeps no history of its own: the user's edits are recorded here, as the script editor
// records its own, and taken back and made again with the same keys.
struct AddressBox {
    explicit AddressBox(GtkEditable* box) : entry(box) {}

    GtkEditable* entry;
    mirunea::EditHistory<char32_t> history;
    // The changes of the user action under way, as one edit, and what kind of action it is. The entry
    // marks no user actions, so one lasts until the next key, click or caret move.
    std::optional<Edit> pending;
    mirunea::EditKind pendingKind = mirunea::EditKind::Typing;
    bool recording = true;

    void Add(Edit change) {
        if (pending && mirunea::joinChange(*pending, change)) return;
        Flush();
        pending = std::move(change);
    }

    void Flush() {
        if (pending) history.Record(pendingKind, std::move(*pending));
        pending.reset();
    }

    void StartAction(mirunea::EditKind kind) {
        Flush();
        pendingKind = kind;
    }

    // Makes an undo or redo step without recording it.
    void Apply(const std::optional<Edit>& edit) {
        if (!edit) return;
        recording = false;
        const auto at = static_cast<gint>(edit->at);
        gtk_editable_delete_text(entry, at, at + static_cast<gint>(edit->removed.size()));
        const std::string inserted = utf8Of(edit->inserted);
        gint position = at;
        gtk_editable_insert_text(entry, inserted.c_str(), static_cast<gint>(inserted.size()), &position);
        gtk_editable_set_position(entry, position);
        recording = true;
    }
};

// The user edits the box only while it has the focus; any other change is the program's, such as the
// emptying at start-up, and the user's earlier edits no longer apply to the text it leaves.
bool recordsChange(GtkEditable* entry, AddressBox& addressBox) {
    if (!addressBox.recording) return false;
    if (gtk_widget_has_focus(GTK_WIDGET(entry))) return true;
    addressBox.pending.reset();
    addressBox.history.Forget();
    return false;
}

void onInsert(GtkEditable* entry, gchar* text, gint length, gint* position, gpointer box) {
    auto& addressBox = *static_cast<AddressBox*>(box);
    if (recordsChange(entry, addressBox))
        addressBox.Add({static_cast<std::size_t>(*position), {}, codePointsOf(text, length)});
}

void onDelete(GtkEditable* entry, gint start, gint end, gpointer box) {
    auto& addressBox = *static_cast<AddressBox*>(box);
    if (!recordsChange(entry, addressBox)) return;
    gchar* text = gtk_editable_get_chars(entry, start, end);
    addressBox.Add({static_cast<std::size_t>(start), codePointsOf(text, -1), {}});
    g_free(text);
}

bool hasSelection(GtkEditable* entry) {
    return gtk_editable_get_selection_bounds(entry, nullptr, nullptr);
}

// What the key bindings are about to do decides how the action is recorded; deleting a selection is a
// step of its own, whichever key did it.
void onBackspace(GtkEntry* entry, gpointer box) {
    static_cast<AddressBox*>(box)->pendingKind =
        hasSelection(GTK_EDITABLE(entry)) ? mirunea::EditKind::Other : mirunea::EditKind::DeletingBackward;
}

void onDeleteFromCursor(GtkEntry* entry, GtkDeleteType, gint count, gpointer box) {
    static_cast<AddressBox*>(box)->pendingKind = hasSelection(GTK_EDITABLE(entry)) ? mirunea::EditKind::Other
                                                 : count < 0 ? mirunea::EditKind::DeletingBackward
                                                             : mirunea::EditKind::DeletingForward;
}

void onClipboardEdit(GtkEntry*, gpointer box) {
    static_cast<AddressBox*>(box)->pendingKind = mirunea::EditKind::Other;
}

void onCaretMoved(GtkEntry*, GtkMovementStep, gint, gboolean, gpointer box) {
    auto& addressBox = *static_cast<AddressBox*>(box);
    addressBox.Flush();
    addressBox.history.EndRun();
}

gboolean onButtonPress(GtkWidget*, GdkEventButton* button, gpointer box) {
    auto& addressBox = *static_cast<AddressBox*>(box);
    // The middle button pastes the primary selection.
    addressBox.StartAction(button->button == GDK_BUTTON_MIDDLE ? mirunea::EditKind::Other
                                                               : mirunea::EditKind::Typing);
    addressBox.history.EndRun();
    return FALSE;
}

gboolean onKey(GtkWidget*, GdkEventKey* key, gpointer box) {
    auto& addressBox = *static_cast<AddressBox*>(box);
    addressBox.StartAction(mirunea::EditKind::Typing);
    return takeHistoryKey(*key, addressBox.history, [&](const auto& step) { addressBox.Apply(step); })
               ? TRUE
               : FALSE;
}

void deleteAddressBox(gpointer box) {
    delete static_cast<AddressBox*>(box);
}

}  // namespace

void makeAddressBox(wxTextCtrl& edit1) {
    GtkWidget* entry = edit1.GetHandle();
    // GTK's own rule for one-line entries: a paste, from the clipboard or by the middle button, ends at
    // its first CR or LF.
    g_object_set(entry, "truncate-multiline", TRUE, nullptr);

    // The box lives as long as the entry: it goes with the entry's data, after the entry's handlers.
    auto* box = new AddressBox(GTK_EDITABLE(entry));
    g_object_set_data_full(G_OBJECT(entry), "mirunea-address-box", box, guarded<deleteAddressBox>);
    g_signal_connect(entry, "insert-text", G_CALLBACK(guarded<onInsert>), box);
    g_signal_connect(entry, "delete-text", G_CALLBACK(guarded<onDelete>), box);
    g_signal_connect(entry, "backspace", G_CALLBACK(guarded<onBackspace>), box);
    g_signal_connect(entry, "delete-from-cursor", G_CALLBACK(guarded<onDeleteFromCursor>), box);
    g_signal_connect(entry, "paste-clipboard", G_CALLBACK(guarded<onClipboardEdit>), box);
    g_signal_connect(entry, "cut-clipboard", G_CALLBACK(guarded<onClipboardEdit>), box);
    g_signal_connect(entry, "move-cursor", G_CALLBACK(guarded<onCaretMoved>), box);
    g_signal_connect(entry, "button-press-event", G_CALLBACK(guarded<onButtonPress>), box);
    g_signal_connect(entry, "key-press-event", G_CALLBACK(guarded<onKey>), box);
}
