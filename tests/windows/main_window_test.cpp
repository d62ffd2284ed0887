/*
 * Checks the main window as a user meets it: where its controls stand, how keys move the focus,
 * and what the palette buttons write into the memo. Apart from the last test, each one works on a
 * newly built window that MainWindowTest has brought to the front. Keys and clicks go through the
 * system's input queue and take effect later, so the tests pump events or wait for a condition
 * before they look. Designed coordinates pass through scaledToDisplay before they are compared.
 * The last test needs no window and compares the system with the run's environment variables.
 */
#include <wx/button.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/script/palette.h"
#include "tests/windows/windows_test_support.h"

namespace {

using MainWindowLayoutTest = MainWindowTest;
using MainWindowKeysTest = MainWindowTest;
using PaletteTest = MainWindowTest;

// The rectangle is in design units, which equal pixels at 96 pixels per inch.
struct Placement {
    const char* name;
    wxRect rect;
};

// Places in the client area.
const Placement controls[] = {
    {"BrowserPane_container", {0, 24, 469, 353}},
    {"Memo1", {472, 4, 217, 349}},
    {"Button1", {472, 356, 75, 21}},
    {"Button2", {4, 380, 75, 25}},
    {"Edit1", {44, 0, 369, 20}},
    {"Button3", {552, 356, 57, 21}},
    {"Button4", {412, 0, 57, 21}},
    {"Button5", {612, 356, 61, 21}},
    {"Button6", {84, 380, 75, 25}},
    {"Button7", {164, 380, 75, 25}},
    {"Button8", {244, 380, 75, 25}},
    {"Button9", {324, 380, 75, 25}},
    {"Button10", {4, 408, 75, 25}},
    {"Button11", {84, 408, 75, 25}},
    {"Button12", {164, 408, 75, 25}},
    {"Button13", {244, 408, 75, 25}},
    {"Button14", {324, 408, 75, 25}},
    {"Button15", {404, 380, 75, 25}},
    {"Button16", {404, 408, 75, 25}},
};

TEST_F(MainWindowLayoutTest, WindowHasItsPlaceClientSizeAndFrame) {
    RECT outer{};
    GetWindowRect(formHandle(), &outer);
    // The outer position is compared unscaled, unlike the client size below. At 120 pixels per
    // inch the window still starts at 192, 107, while 689 by 434 becomes 861 by 543.
    EXPECT_EQ(outer.left, 192);
    EXPECT_EQ(outer.top, 107);
    RECT client{};
    GetClientRect(formHandle(), &client);
    EXPECT_EQ(wxSize(client.right, client.bottom), scaledToDisplay(wxSize(689, 434)));
    // The client area starts below the menu bar.
    ASSERT_NE(GetMenu(formHandle()), nullptr);
    const auto style = GetWindowLongW(formHandle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_EQ(form->GetTitle(), wxString::FromUTF8("ミルネア"));
    EXPECT_EQ(findControl(*form, "ClientArea").GetBackgroundColour(),
              wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
}

TEST_F(MainWindowLayoutTest, EveryControlHasItsScaledPlaceAndSize) {
    for (const auto& control : controls) {
        EXPECT_EQ(findControl(*form, control.name).GetRect(), scaledToDisplay(control.rect)) << control.name;
    }
    // Labels size themselves to their captions; their places are the layout's.
    for (const auto& [name, place] :
         {std::pair{"Label1", wxPoint(4, 4)}, std::pair{"Label2", wxPoint(572, 412)},
          std::pair{"Label3", wxPoint(644, 420)}}) {
        const auto& label = findControl<wxStaticText>(*form, name);
        EXPECT_EQ(label.GetPosition(), wxPoint(scaledToDisplay(place.x), scaledToDisplay(place.y))) << name;
        // The expected size is measured from the caption in the label's own font, not scaled from
        // a design size.
        EXPECT_EQ(label.GetSize(), label.GetTextExtent(label.GetLabel())) << name;
        // Ending before the client area's right edge, the version label beside it too. (Under wine the
        // stand-in for ＭＳ Ｐ明朝 has a taller cell than the font, so Label2's cell, not its text, reaches a
        // pixel or two below the client area.)
        EXPECT_LE(label.GetRect().GetRight(), findControl(*form, "ClientArea").GetClientSize().x - 1) << name;
    }
}

TEST_F(MainWindowKeysTest, TabWalksTheTabOrderAndWraps) {
    memo().SetFocus();
    // The walk needs a known start: a Tab sent before the focus has arrived would count from
    // another control.
    ASSERT_TRUE(waitFor([] { return focusedName() == "Memo1"; }, 2s));
    // The list starts after Memo1 and ends with it, so one Tab for each entry goes round once and
    // proves the wrap.
    const std::vector<std::string> expected = {"Button1",  "Button2",  "Edit1",       "Button3",  "Button4",
                                               "Button5",  "Button6",  "Button7",     "Button8",  "Button9",
                                               "Button10", "Button11", "Button12",    "Button13", "Button14",
                                               "Button15", "Button16", "BrowserPane", "Memo1"};
    std::vector<std::string> reached;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        input::press(VK_TAB);
        // A fixed pause instead of a wait for the expected name lets the walk go on after a wrong
        // stop, and the comparison then shows the whole order reached.
        pumpEvents(60ms);
        reached.push_back(focusedName());
    }
    EXPECT_EQ(reached, expected);
    // Shift+Tab from Memo1 crosses the same wrap backwards.
    input::press(VK_TAB, false, true);
    EXPECT_TRUE(waitFor([] { return focusedName() == "BrowserPane"; }, 2s)) << focusedName();
}

TEST_F(MainWindowKeysTest, ArrowKeysMoveBetweenControlsOnlyFromButtons) {
    struct Step {
        const char* from;
        WORD key;
        const char* to;
    };
    // From a button, right and down go forward in the tab order and left and up go back, even onto
    // a control that is no button, as from Button1 to Memo1. Memo1 and Edit1 keep the arrows for
    // their own caret.
    const Step steps[] = {
        {"Button6", VK_RIGHT, "Button7"}, {"Button7", VK_DOWN, "Button8"}, {"Button8", VK_LEFT, "Button7"},
        {"Button7", VK_UP, "Button6"},    {"Button1", VK_LEFT, "Memo1"},   {"Memo1", VK_DOWN, "Memo1"},
        {"Edit1", VK_RIGHT, "Edit1"},
    };
    for (const Step& step : steps) {
        findControl(*form, step.from).SetFocus();
        ASSERT_TRUE(waitFor([&] { return focusedName() == step.from; }, 2s)) << step.from;
        input::press(step.key);
        // Waiting for the expected name would pass at once in the rows where the focus must stay,
        // so each row gets the same fixed time.
        pumpEvents(100ms);
        EXPECT_EQ(focusedName(), step.to) << "from " << step.from;
    }
}

TEST_F(MainWindowKeysTest, EnterClicksAFocusedButtonButNothingInTheAddressBoxAndEscDoesNothing) {
    findControl(*form, "Button6").SetFocus();
    ASSERT_TRUE(waitFor([] { return focusedName() == "Button6"; }, 2s));
    input::press(VK_RETURN);
    EXPECT_TRUE(waitFor([this] { return withCrLf(memo().GetValue()) == "Tab[*]\r\n"; }, 2s))
        << withCrLf(memo().GetValue());

    address().SetFocus();
    ASSERT_TRUE(waitFor([] { return focusedName() == "Edit1"; }, 2s));
    input::type(L"example.com");
    input::press(VK_RETURN);
    input::press(VK_ESCAPE);
    // Nothing is expected to happen, so there is no condition to wait for; the pause gives an
    // unwanted reaction time to show.
    pumpEvents(200ms);
    EXPECT_EQ(address().GetValue(), "example.com");
    EXPECT_EQ(withCrLf(memo().GetValue()), "Tab[*]\r\n");
    EXPECT_EQ(focusedName(), "Edit1");
    EXPECT_TRUE(form->IsShown());
}

TEST_F(PaletteTest, ClicksAppendEachButtonsLineAndTheHeader) {
    // The spaces around the address show that Button2 appends it untrimmed.
    address().SetValue(wxString::FromUTF8("  abc  "));
    std::string expected;
    for (const auto& command : mirunea::paletteCommands) {
        input::click(findControl(*form, std::string(command.control)));
        expected += std::string(command.line) + (command.control == "Button2" ? "  abc  " : "") + "\r\n";
        // Each click must be handled before the next, so that a lost one is reported under its own
        // control. The length is enough here; the text itself is compared after the loop.
        EXPECT_TRUE(waitFor([&] { return withCrLf(memo().GetValue()).size() == expected.size(); }, 2s))
            << command.control;
    }
    EXPECT_EQ(withCrLf(memo().GetValue()), expected);

    memo().Clear();
    input::click(findControl(*form, "Button1"));
    std::string header;
    for (std::string_view line : mirunea::headerTemplate) header += std::string(line) + "\r\n";
    EXPECT_TRUE(waitFor([&] { return withCrLf(memo().GetValue()) == header; }, 2s))
        << withCrLf(memo().GetValue());
}

TEST_F(PaletteTest, AppendKeepsAMissingFinalBreakMissingAndIsNoStepOfUndo) {
    memo().SetFocus();
    ASSERT_TRUE(waitFor([] { return focusedName() == "Memo1"; }, 2s));
    // The typed text has no final line break and forms the undo step that is tested below.
    input::type(L"abc");
    ASSERT_TRUE(waitFor([this] { return memo().GetValue() == "abc"; }, 2s));
    input::click(findControl(*form, "Button9"));
    input::click(findControl(*form, "Button16"));
    // The break goes in front of an appended line when the memo lacks a final one: "abc" becomes
    // "abc", break, "Space", and then break, "wait[3]", again with no break at the end.
    EXPECT_TRUE(waitFor([this] { return withCrLf(memo().GetValue()) == "abc\r\nSpace\r\nwait[3]"; }, 2s))
        << withCrLf(memo().GetValue());
    // The caret stands after the appended text.
    long from = 0, to = 0;
    memo().GetSelection(&from, &to);
    // A selection that starts at the last position must be empty, so checking its start is enough.
    EXPECT_EQ(from, memo().GetLastPosition());

    // The clicks took the focus to the buttons, and Ctrl+Z must reach the memo.
    memo().SetFocus();
    ASSERT_TRUE(waitFor([] { return focusedName() == "Memo1"; }, 2s));
    // Undo takes back the typing before the appended lines, and leaves those.
    input::press('Z', false, false, true);
    pumpEvents(200ms);
    // Only "abc" goes. The break before "Space" came with the append, so the text now begins with
    // it.
    EXPECT_EQ(withCrLf(memo().GetValue()), "\r\nSpace\r\nwait[3]");
}

}  // namespace

namespace {

// The run stands for the system it was set up as: the users' code page or another, and the display's
// resolution given to wine.
TEST(RunConfiguration, CodePageAndResolutionAreTheRunsOwn) {
    const char* locale = std::getenv("LANG");
    // Stops here when the variable is unset, because a std::string must not be built from a null
    // pointer.
    ASSERT_NE(locale, nullptr);
    // rfind from position 0 tests the prefix only: a locale such as ja_JP.UTF-8 expects 932, and
    // one that starts otherwise expects 1252.
    EXPECT_EQ(GetACP(), std::string(locale).rfind("ja", 0) == 0 ? 932u : 1252u) << locale;
    const char* pixelsPerInch = std::getenv("MIRUNEA_TEST_PIXELS_PER_INCH");
    ASSERT_NE(pixelsPerInch, nullptr);
    EXPECT_EQ(displayPixelsPerInch(), std::atoi(pixelsPerInch));
}

}  // namespace
