/*
 * Records edits as steps on two stacks, done and undone, which Undo and Redo move steps between.
 * Record either merges an edit into the newest done step or pushes a new one, and drops everything
 * undone, since it no longer fits the text. An open-run flag decides whether merging is possible
 * at all; every operation here that changes the stacks also sets it.
 */
#include "core/script/edit_history.h"

#include <algorithm>
#include <utility>

namespace mirunea {

namespace {

template <typename Unit>
bool holdsLineBreak(const std::basic_string<Unit>& text) {
    return std::ranges::any_of(text, [](Unit unit) { return unit == Unit('\n') || unit == Unit('\r'); });
}

template <typename Unit>
TextEdit<Unit> reversed(const TextEdit<Unit>& edit) {
    return {edit.at, edit.inserted, edit.removed};
}

}  // namespace

template <typename Unit>
bool joinChange(TextEdit<Unit>& edit, const TextEdit<Unit>& change) {
    if (!change.inserted.empty()) {
        // After an edit of "ab" at 3, only an insertion at 5 continues it.
        if (!change.removed.empty() || change.at != edit.at + edit.inserted.size()) return false;
        edit.inserted += change.inserted;
        return true;
    }
    if (!edit.inserted.empty()) return false;
    // Text after a deletion moves down to the same position, so what is deleted there next belongs
    // at the end of `removed`.
    if (change.at == edit.at) {
        edit.removed += change.removed;
        return true;
    }
    // A deletion of 2 units at 3 ends at 5, so it goes in front of an edit at 5, which then starts
    // at 3.
    if (change.at + change.removed.size() != edit.at) return false;
    edit.removed.insert(0, change.removed);
    edit.at = change.at;
    return true;
}

HistoryKey historyKeyOf(bool control, bool shift, bool otherModifiers, char32_t letter) {
    if (!control || otherModifiers) return HistoryKey::None;
    if (letter == U'z') return shift ? HistoryKey::Redo : HistoryKey::Undo;
    if (letter == U'y' && !shift) return HistoryKey::Redo;
    return HistoryKey::None;
}

template <typename Unit>
bool EditHistory<Unit>::JoinsRun(EditKind kind, const Edit& edit) const {
    if (!runOpen_ || done_.empty() || done_.back().kind != kind) return false;
    const Edit& last = done_.back().edit;
    switch (kind) {
        case EditKind::Typing:
            // Typing over a selection removes text and so starts a new step, which later typing
            // can still join.
            return edit.removed.empty() && edit.at == last.at + last.inserted.size();
        case EditKind::DeletingBackward:
            // After a Backspace at 4, the next one removes the unit at 3, and 3 + 1 is 4.
            return edit.inserted.empty() && last.inserted.empty() && edit.at + edit.removed.size() == last.at;
        case EditKind::DeletingForward:
            return edit.inserted.empty() && last.inserted.empty() && edit.at == last.at;
        case EditKind::Other:
            break;
    }
    return false;
}

template <typename Unit>
void EditHistory<Unit>::Record(EditKind kind, Edit edit) {
    undone_.clear();
    // A typed line break still joins the open run and then closes it: "a", "b" and Enter are
    // undone together, and the next letter starts a new step.
    const bool endsRun = kind == EditKind::Other || holdsLineBreak(edit.inserted) ||
                         (kind != EditKind::Typing && holdsLineBreak(edit.removed));
    if (JoinsRun(kind, edit)) {
        Edit& last = done_.back().edit;
        if (kind == EditKind::Typing) {
            last.inserted += edit.inserted;
        } else if (kind == EditKind::DeletingBackward) {
            last.removed.insert(0, edit.removed);
            last.at = edit.at;
        } else {
            last.removed += edit.removed;
        }
    } else {
        done_.push_back({kind, std::move(edit)});
    }
    runOpen_ = !endsRun;
}

template <typename Unit>
std::optional<typename EditHistory<Unit>::Edit> EditHistory<Unit>::Undo() {
    runOpen_ = false;
    if (done_.empty()) return std::nullopt;
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    // The step itself is stored unreversed, so Redo can return it as it stands.
    return reversed(undone_.back().edit);
}

template <typename Unit>
std::optional<typename EditHistory<Unit>::Edit> EditHistory<Unit>::Redo() {
    runOpen_ = false;
    if (undone_.empty()) return std::nullopt;
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return done_.back().edit;
}

template <typename Unit>
void EditHistory<Unit>::EndRun() {
    runOpen_ = false;
}

template <typename Unit>
void EditHistory<Unit>::AppendedAtEnd() {
    undone_.clear();
    runOpen_ = false;
}

template <typename Unit>
void EditHistory<Unit>::Forget() {
    done_.clear();
    undone_.clear();
    runOpen_ = false;
}

// The templates are defined only in this source file, so another unit type needs its own
// instantiation here.
template bool joinChange(TextEdit<char16_t>&, const TextEdit<char16_t>&);
template bool joinChange(TextEdit<char32_t>&, const TextEdit<char32_t>&);
template class EditHistory<char16_t>;
template class EditHistory<char32_t>;

}  // namespace mirunea
