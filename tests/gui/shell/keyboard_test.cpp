/*
 * Sends simulated keys to the main window and checks where the focus lands and what the text boxes
 * hold. SetUp ties a Keyboard to the fixture's form, and the tests send their keys through it. A
 * focus change is confirmed with focusReaches before the next key goes out, because that key acts
 * on whichever control has the focus by then. The two Tab tests share the tabOrder table and walk
 * it in opposite directions.
 */
#include <optional>
#include <string>
#include <vector>

#include "shell/main_window.h"
#include "tests/gui/gui_test_support.h"

namespace {

// The tab order, by the names tests find the controls by.
const std::vector<std::string> tabOrder = {
    "BrowserPane", "Memo1",    "Button1",  "Button2",  "Edit1",    "Button3",  "Button4",
    "Button5",     "Button6",  "Button7",  "Button8",  "Button9",  "Button10", "Button11",
    "Button12",    "Button13", "Button14", "Button15", "Button16",
};

class KeyboardTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The form exists only after the base SetUp, so the Keyboard is an optional filled here
        // and not a member built with the fixture.
        keys.emplace(*form);
    }

    void press(int key, int modifiers = wxMOD_NONE) { keys->press(key, modifiers); }

    std::optional<Keyboard> keys;
};

TEST_F(KeyboardTest, FocusStartsInTheBrowserPane) {
    EXPECT_TRUE(focusReaches("BrowserPane")) << focusedName();
}

TEST_F(KeyboardTest, TabWalksTheTabOrderForwardAndWraps) {
    ASSERT_TRUE(focusReaches("BrowserPane")) << focusedName();
    // There are 19 stops and as many steps, so the last one proves the wrap: 19 % 19 is 0, the
    // browser pane again.
    for (size_t step = 1; step <= tabOrder.size(); ++step) {
        press(WXK_TAB);
        const std::string& expected = tabOrder[step % tabOrder.size()];
        EXPECT_TRUE(focusReaches(expected))
            << "step " << step << ": expected " << expected << ", got " << focusedName();
    }
    EXPECT_TRUE(memo().IsEmpty()) << "Tab must leave the editor, not insert into it";
}

TEST_F(KeyboardTest, ShiftTabWalksTheTabOrderBackwardAndWraps) {
    ASSERT_TRUE(focusReaches("BrowserPane")) << focusedName();
    for (size_t step = 1; step <= tabOrder.size(); ++step) {
        press(WXK_TAB, wxMOD_SHIFT);
        // Adding the size first keeps the unsigned subtraction from going below zero: step 1 gives
        // 18, Button16, and step 19 gives 0, the browser pane.
        const std::string& expected = tabOrder[(tabOrder.size() - step) % tabOrder.size()];
        EXPECT_TRUE(focusReaches(expected))
            << "step " << step << ": expected " << expected << ", got " << focusedName();
    }
}

TEST_F(KeyboardTest, ArrowKeysOnButtonsFollowTheTabOrder) {
    findControl(*form, "Button6").SetFocus();
    ASSERT_TRUE(focusReaches("Button6"));
    // Each move starts where the one before ended, so the buttons visited from Button6 are 7, 8,
    // 7, 6, 5 and 4.
    const struct {
        int key;
        const char* expected;
    } moves[] = {
        {WXK_RIGHT, "Button7"}, {WXK_DOWN, "Button8"}, {WXK_LEFT, "Button7"},
        {WXK_UP, "Button6"},    {WXK_UP, "Button5"},   {WXK_LEFT, "Button4"},
    };
    for (const auto& move : moves) {
        press(move.key);
        EXPECT_TRUE(focusReaches(move.expected)) << "expected " << move.expected << ", got " << focusedName();
    }
}

using EditBoxKeysTest = KeyboardTest;

// Only push buttons hand the arrow keys on as focus moves; edit boxes and the empty pane keep them.
TEST_F(EditBoxKeysTest, ArrowKeysLeaveTheFocusInEditBoxesAndTheEmptyBrowserPane) {
    for (const char* name : {"Edit1", "Memo1", "BrowserPane"}) {
        findControl(*form, name).SetFocus();
        ASSERT_TRUE(focusReaches(name)) << focusedName();
        // Down comes last, and the browser pane is the last name, so the Enter after the loops
        // directly follows a Down in the pane.
        for (int key : {WXK_UP, WXK_DOWN, WXK_LEFT, WXK_RIGHT, WXK_DOWN}) {
            press(key);
            EXPECT_TRUE(focusReaches(name))
                << "key " << key << " moved the focus from " << name << " to " << focusedName();
        }
    }
    // Down and then Enter in the empty pane appends nothing.
    press(WXK_RETURN);
    // That nothing happens cannot be waited for; a late line gets this long to turn up.
    pumpEvents(100ms);
    EXPECT_TRUE(memo().IsEmpty()) << withCrLf(memo().GetValue());
}

TEST_F(KeyboardTest, EnterClicksTheFocusedButtonOnly) {
    findControl(*form, "Button6").SetFocus();
    ASSERT_TRUE(focusReaches("Button6"));
    press(WXK_RETURN);
    EXPECT_TRUE(waitFor([&] { return withCrLf(memo().GetValue()) == "Tab[*]\r\n"; }, 2s));

    address().SetFocus();
    ASSERT_TRUE(focusReaches("Edit1"));
    keys->type("example.com");
    press(WXK_RETURN);
    press(WXK_ESCAPE);
    EXPECT_EQ(address().GetValue(), "example.com");
    // Still the single line from Button6: Enter in the address box clicked no button.
    EXPECT_EQ(withCrLf(memo().GetValue()), "Tab[*]\r\n");
    EXPECT_TRUE(form->IsShown());
}

TEST_F(KeyboardTest, CtrlZUndoesTheUsersEditsInRunsButNotAppendedLines) {
    memo().SetFocus();
    ASSERT_TRUE(focusReaches("Memo1"));
    keys->type("abc");
    press(WXK_RETURN);
    keys->type("def");
    press(WXK_BACK);
    press(WXK_BACK);
    pumpEvents(50ms);
    ASSERT_EQ(memo().GetValue(), "abc\nd");

    // Both Backspaces are one step, and the typing of a line another.
    press('Z', wxMOD_CONTROL);
    EXPECT_EQ(memo().GetValue(), "abc\ndef");
    press('Z', wxMOD_CONTROL);
    EXPECT_EQ(memo().GetValue(), "abc\n");
    press('Y', wxMOD_CONTROL);
    EXPECT_EQ(memo().GetValue(), "abc\ndef");

    // The appended line stays; the edits before it can still be undone and redone.
    click("Button16");
    memo().SetFocus();
    ASSERT_TRUE(focusReaches("Memo1"));
    press('Z', wxMOD_CONTROL);
    // Undo takes "def" out from above the appended line, which leaves its own line empty between
    // "abc" and "wait[3]".
    EXPECT_EQ(memo().GetValue(), "abc\n\nwait[3]");
    // Ctrl+Shift+Z is expected to redo just as Ctrl+Y did above.
    press('Z', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(memo().GetValue(), "abc\ndef\nwait[3]");
}

}  // namespace
