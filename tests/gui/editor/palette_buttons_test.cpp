/*
 * Clicks palette buttons of a main window and compares the editor's whole text afterwards, so a
 * line in the wrong place or a wrong final break shows as well as a wrong line. The fixture's
 * window, editor and address box come from the shared main-window test. Each test first puts the
 * editor into a known state, since a button appends to whatever stands there. Expected texts are
 * written with CR LF, so the control's value goes through withCrLf before it is compared.
 */
#include <string>
#include <vector>

#include "core/script/palette.h"
#include "shell/main_window.h"
#include "tests/gui/gui_test_support.h"

namespace {

using PaletteButtonsTest = MainWindowTest;

// Walks the program's own command table, so a command added there is tested without a change here.
TEST_F(PaletteButtonsTest, EveryButtonAppendsItsLineToAnEmptyEditor) {
    for (const auto& command : mirunea::paletteCommands) {
        memo().Clear();
        click(std::string(command.control));
        EXPECT_EQ(withCrLf(memo().GetValue()), std::string(command.line) + "\r\n") << command.control;
    }
}

TEST_F(PaletteButtonsTest, HeaderButtonAppendsTheFourLines) {
    click("Button1");
    EXPECT_EQ(withCrLf(memo().GetValue()),
              "www.example.com,15M,◎,×,Browser\r\n"
              "ftp.example.com,http://www.example.com/USER-ID,post,USER-ID,USER-PASS,\r\n"
              "#新規追加されたpluginです。\r\n"
              "#        made by ???  最終更新\u30002002/\?\?/\?\?\r\n");
}

struct AppendScenario {
    const char* name;
    const char* before;
    std::vector<const char*> buttons;
    const char* after;
};

// The text keeps the kind of ending it had: "abc" has no final break, so neither has the result
// after two buttons, while an empty text counts as closed and gains one.
const AppendScenario scenarios[] = {
    {"no final break", "abc", {"Button9", "Button16"}, "abc\r\nSpace\r\nwait[3]"},
    {"empty lines at the end stay", "abc\n\n", {"Button6"}, "abc\r\n\r\nTab[*]\r\n"},
    {"a last line of spaces is a line", "x\n  ", {"Button6"}, "x\r\n  \r\nTab[*]"},
    {"header onto an open line",
     "abc",
     {"Button1"},
     "abc\r\nwww.example.com,15M,◎,×,Browser\r\n"
     "ftp.example.com,http://www.example.com/USER-ID,post,USER-ID,USER-PASS,\r\n"
     "#新規追加されたpluginです。\r\n"
     "#        made by ???  最終更新\u30002002/\?\?/\?\?"},
    {"twice means twice", "", {"Button11", "Button11"}, "Tai-ID\r\nTai-ID\r\n"},
};

TEST_F(PaletteButtonsTest, LinesGoToTheEndKeepingOrLackingTheFinalBreak) {
    for (const auto& scenario : scenarios) {
        memo().ChangeValue(wxString::FromUTF8(scenario.before));
        // The editor is not reset between clicks, so the second button meets the ending the first
        // one left.
        for (const char* button : scenario.buttons) click(button);
        EXPECT_EQ(withCrLf(memo().GetValue()), scenario.after) << scenario.name;
    }
}

TEST_F(PaletteButtonsTest, SelectionIsDroppedUntouchedAndCaretEndsAfterTheNewLine) {
    memo().ChangeValue("first line\nsecond line\n");
    memo().SetSelection(2, 8);
    click("Button7");
    EXPECT_EQ(withCrLf(memo().GetValue()), "first line\r\nsecond line\r\nAltEnter\r\n");
    long from = 0, to = 0;
    memo().GetSelection(&from, &to);
    EXPECT_EQ(from, to);
    EXPECT_EQ(memo().GetInsertionPoint(), memo().GetLastPosition());
}

TEST_F(PaletteButtonsTest, TaiOpenTakesTheAddressBoxTextAsItStands) {
    const std::string addresses[] = {"", "  abc  ", "http://例え.テスト/パス?q=1", std::string(5000, 'a')};
    for (const auto& typed : addresses) {
        memo().Clear();
        address().ChangeValue(wxString::FromUTF8(typed));
        click("Button2");
        // Reports the length, since one of the addresses is 5000 characters long.
        EXPECT_EQ(withCrLf(memo().GetValue()), "Tai-Open=" + typed + "\r\n") << typed.size() << " bytes";
    }
}

}  // namespace
