/*
 * Checks what the script memo and the address box make of pasted, typed, appended and undone text,
 * by comparing the native edit box, the saved file and the message boxes. Most tests run in the
 * full main window: the fixtures put the focus in the box, keys and the clipboard bring the input,
 * and the text is read back once events have run. Saving and notices open modal windows, so a
 * ModalDriver made beforehand answers them from another thread. The load test uses a bare editor,
 * whose box can be given a small capacity.
 */
#include "editor/script_editor.h"

#include <wx/frame.h>

#include <optional>
#include <string>

#include "core/errors/exceptions.h"
#include "tests/support/bare_editor_test.h"
#include "tests/windows/windows_test_support.h"

namespace {

// What the edit box itself holds, line breaks and all, as the screen shows it.
std::wstring boxText(const wxTextCtrl& control) {
    const HWND box = static_cast<HWND>(control.GetHWND());
    // GetWindowTextW writes a terminating NUL and counts it in the buffer size, hence the extra
    // unit. It returns the length without the NUL, which then trims the string; an empty box ends
    // as an empty string.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(box, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Puts text on the clipboard as another program does, exactly as given, NULs and all.
void putOnClipboard(const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // One unit more than the text, for the terminating NUL that is copied along with it. Copying
    // by count carries NULs inside the text across too.
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::copy_n(text.data(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    // From here on the system owns the memory, so it isn't freed.
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

std::wstring withHalfPair(const std::wstring& before, const std::wstring& after) {
    return before + wchar_t{0xD83D} + after;
}

class ScriptEditorTest : public MainWindowTest {
protected:
    void SetUp() override {
        // The base class makes the form that memo() belongs to, so it has to go first.
        MainWindowTest::SetUp();
        focusMemo();
    }

    void focusMemo() {
        memo().SetFocus();
        ASSERT_TRUE(waitFor([] { return focusedName() == "Memo1"; }, 2s));
    }

    void pasteWithKeys(const std::wstring& text) {
        putOnClipboard(text);
        const std::wstring before = boxText(memo());
        input::press('V', false, false, true);
        // The paste is recognised by the text changing, so a caller must paste something that
        // alters what the box holds.
        ASSERT_TRUE(waitFor([&] { return boxText(memo()) != before; }, 2s)) << "nothing was pasted";
    }

    // Saves to `path` with the save dialog; the text of the error box that comes up, if one does.
    std::optional<std::wstring> saveTo(const std::filesystem::path& path) {
        std::optional<std::wstring> error;
        // Made before the save, whose error box would hold up this thread. The file dialog is a
        // system dialog as well, so the caption is what tells the two apart.
        ModalDriver errorBox(
            [](HWND window) { return isSystemDialog(window) && hasCaption(window, L"ミルネア"); },
            [&](HWND box) {
                error = dialogItemText(box, messageBoxText);
                input::press(VK_RETURN);
            });
        EXPECT_TRUE(chooseInFileDialog(*form, "Button3", path));
        // When the save succeeds no box comes: finish gives up after 3 seconds, and the driver's
        // destructor still waits for its 15-second search to end.
        errorBox.finish(3s);
        return error;
    }

    void typeKeys(const std::wstring& text) {
        input::type(text);
        pumpEvents(100ms);
    }
    // The order differs from input::press, and there is no Alt: press('Z', true, true) is
    // Ctrl+Shift+Z.
    void press(WORD key, bool withShift = false, bool withControl = false) {
        input::press(key, false, withShift, withControl);
        pumpEvents(100ms);
    }

    TemporaryFolder folder;
};

TEST_F(ScriptEditorTest, PastedLineBreaksOfAnyKindAreTheBoxsOwnOnScreenAndInTheFile) {
    struct Paste {
        std::wstring clipboard;
        std::wstring shown;
    };
    // A lone CR, a lone LF and a CR LF count as one break each. In the last row CR LF and CR are
    // therefore two breaks, with an empty line between a and b.
    const Paste pastes[] = {
        {L"a\rb\r", L"a\r\nb\r\n"},
        {L"a\nb", L"a\r\nb"},
        {L"a\r\n\rb", L"a\r\n\r\nb"},
    };
    for (const auto& paste : pastes) {
        memo().Clear();
        pasteWithKeys(paste.clipboard);
        EXPECT_EQ(boxText(memo()), paste.shown) << testing::PrintToString(paste.clipboard);
    }
    // The screen and the file agree; an appended line follows the last break directly.
    input::click(findControl(*form, "Button6"));
    // The memo still holds the last paste, which has no final break, so the append supplies one
    // before Tab[*] and leaves the end open.
    ASSERT_TRUE(waitFor([this] { return boxText(memo()) == L"a\r\n\r\nb\r\nTab[*]"; }, 2s))
        << testing::PrintToString(boxText(memo()));
    EXPECT_EQ(saveTo(folder.path() / "pasted.txt"), std::nullopt);
    EXPECT_EQ(readFile(folder.path() / "pasted.txt"), "a\r\n\r\nb\r\nTab[*]");
}

TEST_F(ScriptEditorTest, HalfAUtf16PairIsNeverSavedAndTheOldFileStays) {
    const std::filesystem::path script = folder.path() / "script.txt";
    struct Arrival {
        const char* how;
        std::function<void()> bring;
        std::wstring shown;
        const char* namedInError;
    };
    const Arrival arrivals[] = {
        // A paste shows the replacement character in its place, which has no Shift-JIS form.
        {"pasted from another program", [&] { pasteWithKeys(withHalfPair(L"ab\r\nx", L"y")); },
         L"ab\r\nx\uFFFDy", "2 行目の文字 U+FFFD"},
        // Text the program's toolkit put in the box as it is.
        {"set in the box", [&] { memo().ChangeValue(withHalfPair(L"ab\nx", L"y")); },
         withHalfPair(L"ab\r\nx", L"y"), "2 行目の 2 文字目"},
    };
    for (const auto& arrival : arrivals) {
        // Written anew for each arrival, so that a save that touched the file before failing would
        // show.
        writeFile(script, "old script\r\n");
        memo().Clear();
        arrival.bring();
        EXPECT_EQ(boxText(memo()), arrival.shown) << arrival.how;
        const auto error = saveTo(script);
        ASSERT_TRUE(error.has_value()) << arrival.how << ": no error box";
        // Only the telling part is looked for, which leaves the rest of the message free to
        // change.
        EXPECT_NE(wxString(*error).utf8_string().find(arrival.namedInError), std::string::npos)
            << arrival.how << ": " << wxString(*error).utf8_string();
        EXPECT_EQ(readFile(script), "old script\r\n") << arrival.how;
    }
}

TEST_F(ScriptEditorTest, UndoAndRedoTakeRunsOfEditsAndKeepAppendedLines) {
    typeKeys(L"abc");
    press(VK_RETURN);
    typeKeys(L"def");
    press(VK_BACK);
    press(VK_BACK);
    // Three runs of edits lie behind this text: the typing up to the break, the typing of def, and
    // the two Backspaces.
    ASSERT_EQ(boxText(memo()), L"abc\r\nd");

    struct Step {
        const char* what;
        std::function<void()> keys;
        std::wstring text;
    };
    // The steps share one text and one undo history, and each starts from what the step before
    // left, so their order matters.
    const Step steps[] = {
        {"Ctrl+Z takes back both Backspaces", [&] { press('Z', false, true); }, L"abc\r\ndef"},
        {"Ctrl+Z takes back the typing of a line", [&] { press('Z', false, true); }, L"abc\r\n"},
        {"Ctrl+Y makes it again", [&] { press('Y', false, true); }, L"abc\r\ndef"},
        {"typing over a selection",
         [&] {
             // Selects def. Removing it and typing xy in its place must count as a single step.
             for (int i = 0; i < 3; ++i) press(VK_LEFT, true);
             typeKeys(L"xy");
         },
         L"abc\r\nxy"},
        {"is one step", [&] { press('Z', false, true); }, L"abc\r\ndef"},
        {"an appended line",
         [&] {
             // The append brings its own leading break, so when def is undone afterwards two
             // breaks stand in a row before wait[3].
             input::click(findControl(*form, "Button16"));
             pumpEvents(200ms);
             // The keys of the next steps have to reach the memo, not the button just clicked.
             focusMemo();
         },
         L"abc\r\ndef\r\nwait[3]"},
        {"stays while the edits before it are undone", [&] { press('Z', false, true); },
         L"abc\r\n\r\nwait[3]"},
        {"Ctrl+Shift+Z redoes", [&] { press('Z', true, true); }, L"abc\r\ndef\r\nwait[3]"},
        {"the box's own undo message is the editor's undo",
         [&] { SendMessageW(static_cast<HWND>(memo().GetHWND()), WM_UNDO, 0, 0); }, L"abc\r\n\r\nwait[3]"},
    };
    for (const auto& step : steps) {
        step.keys();
        EXPECT_EQ(boxText(memo()), step.text) << step.what;
    }
}

TEST_F(ScriptEditorTest, APasteCutShortByANulSaysSo) {
    struct Paste {
        std::wstring clipboard;
        std::wstring shown;
        std::optional<std::string> notice;
    };
    const Paste pastes[] = {
        {std::wstring(L"ab\r\n\u5B57c\0lost", 11), L"ab\r\n\u5B57c",
         "貼り付けたテキストは 6 文字目に NUL 文字があるため、その手前までを貼り付けました"},
        // A program that counts its terminating NUL in loses nothing.
        {std::wstring(L"whole\0", 6), L"whole", std::nullopt},
    };
    for (const auto& paste : pastes) {
        memo().Clear();
        // Declared before the driver so that it outlives the driver's thread, which writes to it;
        // the driver's destructor waits for that thread.
        std::optional<std::wstring> notice;
        ModalDriver box([](HWND window) { return isSystemDialog(window) && hasCaption(window, L"ミルネア"); },
                        [&](HWND shown) {
                            notice = dialogItemText(shown, messageBoxText);
                            input::press(VK_RETURN);
                        });
        pasteWithKeys(paste.clipboard);
        EXPECT_EQ(boxText(memo()), paste.shown);
        // Where no notice is expected, a second passing without one is the result.
        box.finish(paste.notice ? 3s : 1s);
        EXPECT_EQ(notice.has_value(), paste.notice.has_value());
        if (notice && paste.notice) {
            EXPECT_EQ(wxString(*notice).utf8_string(), *paste.notice);
        }
    }
}

class AddressBoxTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        focusAddress();
    }
    void focusAddress() {
        address().SetFocus();
        ASSERT_TRUE(waitFor([] { return focusedName() == "Edit1"; }, 2s));
    }
};

TEST_F(AddressBoxTest, APasteKeepsItsFirstLineOnlyAndSoDoesTheTaiOpenLine) {
    struct Paste {
        std::wstring clipboard;
        const char* kept;
    };
    // The cut falls at the first CR or LF, whichever comes first, so the third row keeps x alone.
    // A tab is no break and stays.
    const Paste pastes[] = {
        {L"http://example.test/login\r\n", "http://example.test/login"},
        {L"a\nwait[3]", "a"},
        // The system's box itself cuts at the first LF only.
        {L"x\rwait[3]\r\nTab[*]", "x"},
        {L"a\tb", "a\tb"},
    };
    for (const auto& paste : pastes) {
        address().Clear();
        memo().Clear();
        // The clicks that end a round go to buttons, so the next paste needs the focus set again.
        focusAddress();
        putOnClipboard(paste.clipboard);
        input::press('V', false, false, true);
        EXPECT_TRUE(waitFor([this] { return !address().IsEmpty(); }, 2s)) << paste.kept;
        EXPECT_EQ(address().GetValue().utf8_string(), paste.kept);
        // Button2 appends the address after Tai-Open=. The line from Button6 then shows that no
        // break or second line slipped in with the address.
        input::click(findControl(*form, "Button2"));
        input::click(findControl(*form, "Button6"));
        const std::string expected = "Tai-Open=" + std::string(paste.kept) + "\r\nTab[*]\r\n";
        EXPECT_TRUE(waitFor([&] { return withCrLf(memo().GetValue()) == expected; }, 2s))
            << withCrLf(memo().GetValue());
    }
}

// The system's one-line box has its own undo, a single step that toggles.
TEST_F(AddressBoxTest, CtrlZTakesTypingBackAndMakesItAgain) {
    input::type(L"example.test");
    ASSERT_TRUE(waitFor([this] { return address().GetValue() == "example.test"; }, 2s));
    input::press('Z', false, false, true);
    EXPECT_TRUE(waitFor([this] { return address().IsEmpty(); }, 2s)) << address().GetValue();
    input::press('Z', false, false, true);
    EXPECT_TRUE(waitFor([this] { return address().GetValue() == "example.test"; }, 2s))
        << address().GetValue();
}

// Loads that never show a progress window, into a box whose room the test can cut down.
class ScriptEditorLoadTest : public BareEditorTest {
protected:
    ScriptEditorLoadTest() : BareEditorTest(10min) {}
};

TEST_F(ScriptEditorLoadTest, ALoadTheBoxCannotTakeLeavesThePreviousTextAndSaysSo) {
    // Loaded before the limit is set, so that there is an earlier text to fall back on.
    editor->Load("previous\ntext");
    // Room for the first pieces of the load and not for the rest.
    SendMessageW(static_cast<HWND>(control->GetHWND()), EM_SETLIMITTEXT, 1'000'000, 0);
    // More than two million units against a limit of one million, so the load has to fail part
    // way.
    std::string script;
    while (script.size() < 2 * 1024 * 1024) script += "Tai-Random[a:5-15]\n";
    try {
        editor->Load(script);
        ADD_FAILURE() << "the load went through";
    } catch (const mirunea::EInvalidOperation& error) {
        EXPECT_STREQ(error.what(), mirunea::editorCapacityExceeded().what());
    }
    const std::wstring kept = boxText(*control);
    // Compared whole, as a failure would print megabytes.
    EXPECT_TRUE(kept == L"previous\r\ntext") << "the box holds " << kept.size() << " units";
}

}  // namespace
