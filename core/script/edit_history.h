#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace mirunea {

// What the user did to make an edit; it decides which edits run together into one undo step.
enum class EditKind {
    Typing,            // characters typed, over the selection if there was one
    DeletingBackward,  // Backspace with nothing selected
    DeletingForward,   // Delete with nothing selected
    Other,             // paste, cut, deleting a selection, dropping text: always a step of its own
};

// One change of the text: at `at`, `removed` made way for `inserted`. Positions count the units of
// `Unit` as the editor control counts them.
template <typename Unit>
struct TextEdit {
    std::size_t at = 0;
    std::basic_string<Unit> removed;
    std::basic_string<Unit> inserted;
    bool operator==(const TextEdit&) const = default;
};

// One user action can change the text more than once: typing over a selection deletes it, then inserts.
// Adds `change`, a pure insertion or deletion, to `edit` when it continues it: an insertion right after
// what the edit inserted, or, when the edit inserted nothing, a deletion at its place or right before
// it. False, with `edit` as it was, for any other change.
template <typename Unit>
bool joinChange(TextEdit<Unit>& edit, const TextEdit<Unit>& change);

// The keys that take a step back (Ctrl+Z) or forward (Ctrl+Y, Ctrl+Shift+Z); `letter` in lower case,
// `otherModifiers` for any modifier besides Ctrl and Shift.
enum class HistoryKey { None, Undo, Redo };
HistoryKey historyKeyOf(bool control, bool shift, bool otherModifiers, char32_t letter);

// The user's edits, for undo and redo. Typing runs into one step as long as each character follows the
// last one; so do Backspaces that each take the character before the last one, and Deletes at one
// place. A run ends with a line break, when the caret moves away, and at an edit of another kind.
template <typename Unit>
class EditHistory {
public:
    using Edit = TextEdit<Unit>;

    void Record(EditKind kind, Edit edit);
    // The edit that takes the last step back or forward, for the caller to make; nothing when there is
    // no such step.
    std::optional<Edit> Undo();
    std::optional<Edit> Redo();
    bool CanUndo() const { return !done_.empty(); }

    // The caret moved: the next edit starts a step of its own.
    void EndRun();
    // The program added text at the very end, after every recorded edit: those still apply and stay
    // undoable, while what was undone no longer follows on and cannot be redone. The addition itself is
    // no step.
    void AppendedAtEnd();
    // The whole text was replaced: no recorded edit applies any more.
    void Forget();

private:
    struct Step {
        EditKind kind;
        Edit edit;
    };
    bool JoinsRun(EditKind kind, const Edit& edit) const;

    std::vector<Step> done_, undone_;
    bool runOpen_ = false;
};

extern template bool joinChange(TextEdit<char16_t>&, const TextEdit<char16_t>&);
extern template bool joinChange(TextEdit<char32_t>&, const TextEdit<char32_t>&);
extern template class EditHistory<char16_t>;
extern template class EditHistory<char32_t>;

}  // namespace mirunea
