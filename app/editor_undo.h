#pragma once

#include <functional>
#include <memory>

class wxTextCtrl;

// Undo and redo of the user's own typing in a multi-line text control: Ctrl+Z undoes, Ctrl+Y or
// Ctrl+Shift+Z redoes. Changes the program makes (appended lines, loaded files) cannot be undone and end
// the history, since the user's earlier edits no longer apply to the text as it then stands.
class EditorUndo {
public:
    explicit EditorUndo(wxTextCtrl& editor);
    ~EditorUndo();
    EditorUndo(const EditorUndo&) = delete;
    EditorUndo& operator=(const EditorUndo&) = delete;

    // Runs a change of the program's own, which leaves no history.
    void ChangeWithoutHistory(const std::function<void()>& change);

    struct Native;

private:
    std::unique_ptr<Native> native_;
};
