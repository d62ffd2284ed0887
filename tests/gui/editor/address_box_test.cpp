#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>

#include "tests/gui/editor/offered_selection.h"
#include "tests/gui/gui_test_support.h"

namespace {

class AddressBoxTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        keys.emplace(*form);
        focusAddress();
    }

    void focusAddress() {
        address().SetFocus();
        ASSERT_TRUE(focusReaches("Edit1")) << focusedName();
    }

    void pasteWithKeys(const std::string& offered) {
        offerAsAnotherProgram(GDK_SELECTION_CLIPBOARD, offered);
        keys->press('V', wxMOD_CONTROL);
    }

    std::optional<Keyboard> keys;
};

TEST_F(AddressBoxTest, APasteKeepsItsFirstLineOnlyAndSoDoesTheTaiOpenLine) {
    struct Case {
        const char* how;
        std::string offered;
        const char* kept;
    };
    const Case cases[] = {
        {"a copied line with its break", "http://example.test/login\n", "http://example.test/login"},
        {"CR LF", "a\r\nwait[3]\r\n", "a"},
        {"a lone CR", "a\rwait[3]", "a"},
        {"CR LF and CR", "x\r\nwait[3]\rTab[*]\tz", "x"},
        {"a TAB is no line break", "a\tb", "a\tb"},
    };
    for (const auto& paste : cases) {
        address().Clear();
        memo().Clear();
        focusAddress();
        pasteWithKeys(paste.offered);
        EXPECT_TRUE(waitFor([&] { return !address().IsEmpty(); })) << paste.how << ": nothing was pasted";
        EXPECT_EQ(address().GetValue().utf8_string(), paste.kept) << paste.how;
        click("Button2");
        click("Button6");
        EXPECT_EQ(withCrLf(memo().GetValue()), "Tai-Open=" + std::string(paste.kept) + "\r\nTab[*]\r\n")
            << paste.how;
    }
}

TEST_F(AddressBoxTest, CtrlZUndoesTheUsersEditsInRunsAndCtrlYOrCtrlShiftZRedoes) {
    keys->type("abc");
    keys->press(WXK_BACK);
    keys->press(WXK_BACK);
    ASSERT_TRUE(waitFor([&] { return address().GetValue() == "a"; })) << address().GetValue();

    struct Step {
        const char* what;
        std::function<void()> keys;
        const char* value;
    };
    const Step steps[] = {
        {"Ctrl+Z takes back both Backspaces", [&] { keys->press('Z', wxMOD_CONTROL); }, "abc"},
        {"then the typing", [&] { keys->press('Z', wxMOD_CONTROL); }, ""},
        {"Ctrl+Y makes it again", [&] { keys->press('Y', wxMOD_CONTROL); }, "abc"},
        {"typing over the whole text",
         [&] {
             keys->press('A', wxMOD_CONTROL);
             keys->type("xy");
         },
         "xy"},
        {"is one step", [&] { keys->press('Z', wxMOD_CONTROL); }, "abc"},
        {"a paste", [&] { pasteWithKeys("/p\nrest"); }, "abc/p"},
        {"is a step of its own", [&] { keys->press('Z', wxMOD_CONTROL); }, "abc"},
        {"Ctrl+Shift+Z redoes", [&] { keys->press('Z', wxMOD_CONTROL | wxMOD_SHIFT); }, "abc/p"},
    };
    for (const auto& step : steps) {
        step.keys();
        EXPECT_TRUE(waitFor([&] { return address().GetValue() == step.value; }, 1s))
            << step.what << ": " << address().GetValue();
    }
}

}  // namespace
