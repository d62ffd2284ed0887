#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "editor/script_editor.h"

class wxTextCtrl;

// What the script editor needs from the toolkit's text control. Every change made through it is the
// program's own: it is not undoable and ends the user's undo history.
class ScriptEditor::Native {
public:
    explicit Native(wxTextCtrl& control);
    ~Native();
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    std::string Text() const;
    std::size_t CharacterCount() const;
    // The last `count` characters, without reading the rest.
    std::string Tail(std::size_t count) const;
    // Inserts at the very end; the selection is dropped and the caret goes after the new text.
    void Append(std::string_view text);

    // A replacement of the whole text made in pieces, so that a long one can show progress and be
    // cancelled: the new text is built in front of the old, which goes only when the last piece is in.
    void BeginReplacement();
    void AddToReplacement(std::string_view piece);
    // The old text goes; the caret stands at the start.
    void FinishReplacement();
    // The new text goes; the old text, caret, selection and scroll position are as before.
    void CancelReplacement();

    struct State;

private:
    std::unique_ptr<State> state_;
};
