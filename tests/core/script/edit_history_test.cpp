/*
 * Runs the undo and redo history through a small model editor, then checks its helpers for joining
 * edits and reading keys. Each editing call changes the text and records the position, the removed
 * text and the inserted text; undo and redo hand back an edit that the model applies to its own
 * text. The tables compare the text after each undo, which shows where one step ends and the next
 * begins.
 */
#include "core/script/edit_history.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using mirunea::EditKind;
using History = mirunea::EditHistory<char16_t>;

// A text with a caret and a selection, edited the way the editors feed their history.
class Editor {
public:
    // Records a separate edit for each character, so that grouping them into a step is left to the
    // history.
    void Type(std::u16string_view characters) {
        for (const char16_t character : characters) Make(EditKind::Typing, std::u16string(1, character));
    }
    void Backspace() {
        if (selectionStart_ == caret_) {
            if (caret_ == 0) return;
            // Selecting the character before the caret lets Make remove it like any other range.
            selectionStart_ = caret_ - 1;
            Make(EditKind::DeletingBackward, u"");
        } else {
            // Removing a selection is recorded as Other, so it does not count as part of a run of
            // Backspaces.
            Make(EditKind::Other, u"");
        }
    }
    void Delete() {
        if (selectionStart_ == caret_) {
            if (caret_ == text_.size()) return;
            // The caret steps over the character to select it, and Make then returns it to the
            // start: in "abcd" at 1, "b" goes and the caret is at 1 again.
            ++caret_;
            Make(EditKind::DeletingForward, u"");
        } else {
            Make(EditKind::Other, u"");
        }
    }
    void Paste(std::u16string_view pasted) { Make(EditKind::Other, std::u16string(pasted)); }
    void Select(std::size_t from, std::size_t to) {
        selectionStart_ = from;
        caret_ = to;
        history_.EndRun();
    }
    void Append(std::u16string_view line) {
        // The line enters the text without a Record call, so no undo step holds it; the history is
        // only told that the end has grown.
        text_ += line;
        selectionStart_ = caret_ = text_.size();
        history_.AppendedAtEnd();
    }
    void Load(std::u16string_view text) {
        text_ = text;
        selectionStart_ = caret_ = 0;
        // Recorded positions refer to the replaced text, so the steps have to go with it.
        history_.Forget();
    }
    void Undo() { Apply(history_.Undo()); }
    void Redo() { Apply(history_.Redo()); }
    const std::u16string& Text() const { return text_; }

private:
    void Make(EditKind kind, std::u16string inserted) {
        // The caret may be at either end of the selection.
        const std::size_t from = std::min(selectionStart_, caret_), to = std::max(selectionStart_, caret_);
        // The removed text must be copied before the replacement below overwrites it, and the edit
        // is moved into the history only after its last use here.
        History::Edit edit{from, text_.substr(from, to - from), std::move(inserted)};
        text_.replace(from, to - from, edit.inserted);
        selectionStart_ = caret_ = from + edit.inserted.size();
        history_.Record(kind, std::move(edit));
    }
    // Expects an edit that is ready to apply, so undoing a typed "x" must arrive with "x" as
    // removed and nothing as inserted. With no edit the text and caret stay as they are, and a
    // failed assertion returns before the text is touched.
    void Apply(const std::optional<History::Edit>& edit) {
        if (!edit) return;
        ASSERT_EQ(text_.substr(edit->at, edit->removed.size()), edit->removed) << "the step does not apply";
        text_.replace(edit->at, edit->removed.size(), edit->inserted);
        selectionStart_ = caret_ = edit->at + edit->inserted.size();
    }

    std::u16string text_;
    std::size_t selectionStart_ = 0, caret_ = 0;
    History history_;
};

struct Sequence {
    const char* name;
    void (*edits)(Editor&);
    // Its length sets how many undos are made; a repeated last text checks that one more undo
    // changes nothing.
    std::vector<std::u16string> afterEachUndo;  // the text after the first undo, the second, ...
};

const Sequence sequences[] = {
    {"typing runs until a line break", [](Editor& e) { e.Type(u"abc\nde"); }, {u"abc\n", u"", u""}},
    {"Backspaces run together into one step",
     [](Editor& e) {
         e.Type(u"abc\n");
         e.Type(u"def");
         e.Backspace(), e.Backspace();
     },
     {u"abc\ndef", u"abc\n", u""}},
    {"Deletes at one place run together",
     [](Editor& e) {
         e.Load(u"abcd");
         e.Select(1, 1);
         e.Delete(), e.Delete();
     },
     {u"abcd", u"abcd"}},
    {"a deleted line break ends a Backspace run",
     [](Editor& e) {
         e.Load(u"ab\ncd");
         e.Select(5, 5);
         // Removes "d", "c", the line break and "b", leaving "a". The line break belongs to the
         // run it ends, so the first undo returns only "b" and the second returns the rest.
         e.Backspace(), e.Backspace(), e.Backspace(), e.Backspace();
     },
     {u"ab", u"ab\ncd"}},
    {"typing over a selection is one step with what follows",
     [](Editor& e) {
         e.Load(u"one two");
         e.Select(4, 7);
         e.Type(u"xyz");
     },
     {u"one two", u"one two"}},
    {"moving the caret starts a new step",
     [](Editor& e) {
         e.Type(u"ab");
         e.Select(0, 0);
         // The caret is back where typing stopped, so it is the move itself that splits the run.
         e.Select(2, 2);
         e.Type(u"c");
     },
     {u"ab", u""}},
    {"typing after a Backspace is a new step",
     [](Editor& e) {
         e.Type(u"ab");
         e.Backspace();
         e.Type(u"c");
     },
     {u"a", u"ab", u""}},
    {"a paste is a step of its own",
     [](Editor& e) {
         e.Type(u"a");
         e.Paste(u"bc");
         e.Type(u"d");
     },
     {u"abc", u"a", u""}},
    {"an appended line stays while the edits before it are undone",
     [](Editor& e) {
         e.Type(u"abc\n");
         e.Type(u"de");
         e.Append(u"\nwait[3]");
     },
     {u"abc\n\nwait[3]", u"\nwait[3]", u"\nwait[3]"}},
    {"edits after an append are undone first",
     [](Editor& e) {
         e.Type(u"ab");
         e.Append(u"\nSpace\n");
         e.Type(u"x");
     },
     {u"ab\nSpace\n", u"\nSpace\n"}},
    {"a load ends the history",
     [](Editor& e) {
         e.Type(u"ab");
         e.Load(u"loaded");
         // Load leaves the caret at 0, so this makes "!loaded".
         e.Type(u"!");
     },
     {u"loaded", u"loaded"}},
};

TEST(EditHistory, EachUndoTakesBackOneStep) {
    for (const auto& sequence : sequences) {
        Editor editor;
        sequence.edits(editor);
        std::vector<std::u16string> texts;
        for (std::size_t i = 0; i < sequence.afterEachUndo.size(); ++i) {
            editor.Undo();
            texts.push_back(editor.Text());
        }
        EXPECT_EQ(texts, sequence.afterEachUndo) << sequence.name;
    }
}

TEST(EditHistory, RedoMakesUndoneStepsAgainUntilANewEditOrAnAppend) {
    Editor editor;
    editor.Type(u"ab\n");
    editor.Type(u"cd");
    editor.Backspace();
    // The three steps are "ab" with its line break, "cd", and the Backspace. The two redos below
    // leave the Backspace undone, so there is still a step for the append to discard.
    editor.Undo(), editor.Undo(), editor.Undo();
    ASSERT_EQ(editor.Text(), u"");
    editor.Redo(), editor.Redo();
    EXPECT_EQ(editor.Text(), u"ab\ncd");

    editor.Append(u"\nTab[*]\n");
    editor.Redo();
    EXPECT_EQ(editor.Text(), u"ab\ncd\nTab[*]\n");

    editor.Undo();
    ASSERT_EQ(editor.Text(), u"ab\n\nTab[*]\n");
    // Undoing "cd" left the caret at 3, so "x" lands before the appended line, and the redo after
    // it must not bring "cd" back.
    editor.Type(u"x");
    editor.Redo();
    EXPECT_EQ(editor.Text(), u"ab\nx\nTab[*]\n");
}

using Edit = mirunea::TextEdit<char16_t>;

TEST(EditHistory, AChangeJoinsTheActionsEditOnlyWhereItContinuesIt) {
    struct Case {
        const char* name;
        Edit edit;
        Edit change;
        std::optional<Edit> joined;  // nothing: the change is an edit of its own
    };
    // An insertion joins at the end of the inserted text: "x" at 2 ends at 3, where "y" continues
    // it. A deletion before the edit must end where the edit starts, so removing "z" at 1 moves
    // the edit from 2 to 1.
    const Case cases[] = {
        {"typing over a selection", {2, u"sel", u""}, {2, u"", u"x"}, Edit{2, u"sel", u"x"}},
        {"more typed right after", {2, u"sel", u"x"}, {3, u"", u"y"}, Edit{2, u"sel", u"xy"}},
        {"typed elsewhere", {2, u"", u"x"}, {5, u"", u"y"}, std::nullopt},
        {"a deletion at the same place", {2, u"ab", u""}, {2, u"c", u""}, Edit{2, u"abc", u""}},
        {"a deletion right before", {2, u"ab", u""}, {1, u"z", u""}, Edit{1, u"zab", u""}},
        {"a deletion after an insertion", {2, u"", u"x"}, {2, u"x", u""}, std::nullopt},
        {"a deletion elsewhere", {2, u"ab", u""}, {7, u"c", u""}, std::nullopt},
        {"a change that replaces", {2, u"", u"x"}, {3, u"q", u"y"}, std::nullopt},
    };
    for (const auto& c : cases) {
        Edit edit = c.edit;
        EXPECT_EQ(mirunea::joinChange(edit, c.change), c.joined.has_value()) << c.name;
        // A change that does not join must leave the edit as it was.
        EXPECT_EQ(edit, c.joined.value_or(c.edit)) << c.name;
    }
}

TEST(EditHistory, CtrlZUndoesAndCtrlYOrCtrlShiftZRedoes) {
    using mirunea::HistoryKey;
    const struct {
        bool control, shift, other;
        char32_t letter;
        HistoryKey key;
    } cases[] = {
        {true, false, false, U'z', HistoryKey::Undo},  {true, true, false, U'z', HistoryKey::Redo},
        {true, false, false, U'y', HistoryKey::Redo},  {true, true, false, U'y', HistoryKey::None},
        {false, false, false, U'z', HistoryKey::None}, {true, false, true, U'z', HistoryKey::None},
        {true, false, false, U'x', HistoryKey::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mirunea::historyKeyOf(c.control, c.shift, c.other, c.letter), c.key)
            << c.control << c.shift << c.other << static_cast<char>(c.letter);
    }
}

}  // namespace
