#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "editor/script_editor.h"

class wxTextCtrl;

// What the script editor needs from the toolkit's text control. The twins keep the user's edits in an
// edit history of their own, for undo and redo; the changes made through this class are the program's
// own and are no step of it.
class ScriptEditor::Native {
public:
    explicit Native(wxTextCtrl& control);
    ~Native();
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    // Throws Exception when the control holds something that is no character.
    std::string Text() const;
    bool Holds(std::string_view text) const;
    // The last `count` characters, without reading the rest.
    std::string Tail(std::size_t count) const;
    // Inserts at the very end; the selection is dropped and the caret goes after the new text. The user's
    // earlier edits stay undoable. False, with the text as before, when the control cannot take it.
    bool Append(std::string_view text);

    // A replacement of the whole text made in pieces, so that a long one can show progress and be
    // cancelled: the new text is built in front of the old, which goes only when the last piece is in.
    void BeginReplacement();
    // False when the control could not take the whole piece; the replacement must then be cancelled.
    bool AddToReplacement(std::string_view piece);
    // The old text goes, and with it the user's undo history; the caret stands at the start.
    void FinishReplacement();
    // The new text goes; the old text, caret, selection and scroll position are as before.
    void CancelReplacement() noexcept;

    struct State;

private:
    std::unique_ptr<State> state_;
};
