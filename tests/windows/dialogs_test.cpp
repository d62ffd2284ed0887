#include <wx/button.h>
#include <wx/frame.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "about/about_box.h"
#include "core/errors/exceptions.h"
#include "editor/script_editor.h"
#include "tests/support/bare_editor_test.h"
#include "tests/windows/windows_test_support.h"

namespace {

// The file name box and the filter box of the system's Explorer-style file dialogs.
constexpr int fileNameBox = 0x47C;
constexpr int filterBox = 0x470;
// The text of a message box.
constexpr int messageText = 0xFFFF;

BOOL CALLBACK takeIcon(HWND child, LPARAM found) {
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) return TRUE;
    *reinterpret_cast<HICON*>(found) = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    return FALSE;
}

// The icon a message box shows: its one static control that holds an icon.
HICON messageIconOf(HWND box) {
    HICON icon = nullptr;
    EnumChildWindows(box, takeIcon, reinterpret_cast<LPARAM>(&icon));
    return icon;
}

bool isFileDialogOf(HWND window, HWND owner) {
    return isSystemDialog(window) && GetWindow(window, GW_OWNER) == owner &&
           GetDlgItem(window, fileNameBox) != nullptr;
}

RECT windowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

MONITORINFO monitorOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor;
}

// Replaces what the file name box holds with `path` and presses Enter, as a user types it.
void chooseByTyping(const std::wstring& path) {
    input::press(VK_END);
    input::press(VK_HOME, false, true);
    input::type(path);
    input::press(VK_RETURN);
}

POINT centreOf(HWND window) {
    const RECT rect = windowRect(window);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The filter entry a file dialog shows, counted from 0.
int shownFilter(HWND dialog) {
    return static_cast<int>(SendDlgItemMessageW(dialog, filterBox, CB_GETCURSEL, 0, 0));
}

// Picks a filter entry as a user does: a click opens the list, the keys walk it, Enter takes the entry.
// The file name box then has the focus again.
void chooseFilter(HWND dialog, int index) {
    input::clickAt(centreOf(GetDlgItem(dialog, filterBox)));
    std::this_thread::sleep_for(200ms);
    input::press(VK_HOME);
    for (int step = 0; step < index; ++step) input::press(VK_DOWN);
    input::press(VK_RETURN);
    std::this_thread::sleep_for(200ms);
    input::clickAt(centreOf(GetDlgItem(dialog, fileNameBox)));
}

class ScriptFilesTest : public MainWindowTest {
protected:
    // Clicks the button and answers the file dialog that it opens with `answer`.
    bool useDialog(const char* button, const std::function<void(HWND)>& answer) {
        ModalDriver dialog([owner = formHandle()](HWND window) { return isFileDialogOf(window, owner); },
                           answer);
        input::click(findControl(*form, button));
        return dialog.finish();
    }

    TemporaryFolder folder;
};

TEST_F(ScriptFilesTest, SaveAndLoadGoThroughTheSystemDialogsWithTheirSettings) {
    memo().SetValue(wxString::FromUTF8("スクリプト\nwait[3]"));
    // A Japanese name without an extension, typed into the dialog: ".txt" is added and the name reaches
    // the file system as typed.
    const std::filesystem::path saved = folder.path() / L"台本.txt";
    RECT dialogRect{};
    std::wstring title;
    ASSERT_TRUE(useDialog("Button3", [&](HWND dialog) {
        dialogRect = windowRect(dialog);
        wchar_t text[128] = {};
        GetWindowTextW(dialog, text, 128);
        title = text;
        chooseByTyping((folder.path() / L"台本").wstring());
    }));
    EXPECT_EQ(readFile(saved), "\x83X\x83N\x83\x8a\x83v\x83g\r\nwait[3]");
    EXPECT_FALSE(title.empty()) << "the dialog has the system's own title";

    // Centred across the main window's monitor, the top at a third of the free height.
    const RECT monitor = monitorOf(formHandle()).rcMonitor;
    const int width = dialogRect.right - dialogRect.left, height = dialogRect.bottom - dialogRect.top;
    EXPECT_EQ(dialogRect.left, monitor.left + (monitor.right - monitor.left - width) / 2);
    EXPECT_EQ(dialogRect.top, monitor.top + (monitor.bottom - monitor.top - height) / 3);

    // Saving again over the file asks nothing; the dialog offers the name chosen last.
    memo().SetValue("x");
    std::wstring offered;
    ASSERT_TRUE(useDialog("Button3", [&](HWND dialog) {
        offered = dialogItemText(dialog, fileNameBox);
        input::press(VK_RETURN);
    }));
    EXPECT_EQ(offered, L"台本.txt");
    EXPECT_EQ(readFile(saved), "x");

    // Lone LF and CR become CR LF in the editor.
    writeFile(folder.path() / "lf.txt", "a\nb\rc");
    std::wstring openTitle;
    ASSERT_TRUE(useDialog("Button5", [&](HWND dialog) {
        wchar_t text[128] = {};
        GetWindowTextW(dialog, text, 128);
        openTitle = text;
        chooseByTyping((folder.path() / "lf").wstring());
    }));
    EXPECT_EQ(withCrLf(memo().GetValue()), "a\r\nb\r\nc");
    // Each dialog has the system's title for what it does, not one title for both.
    EXPECT_FALSE(openTitle.empty());
    EXPECT_NE(openTitle, title);

    // A cancelled dialog changes nothing.
    ASSERT_TRUE(useDialog("Button5", [](HWND) { input::press(VK_ESCAPE); }));
    EXPECT_EQ(withCrLf(memo().GetValue()), "a\r\nb\r\nc");
}

TEST_F(ScriptFilesTest, EachDialogOpensWithTheFilterLastChosenInItWithOK) {
    writeFile(folder.path() / "x.txt", "x");
    const std::wstring file = (folder.path() / "x.txt").wstring();
    constexpr int textFiles = 0, allFiles = 1;
    // Each step opens a dialog, notes the filter it shows, then answers it.
    struct Step {
        const char* what;
        const char* button;
        int expectedFilter;
        std::function<void(HWND)> answer;
    };
    const Step steps[] = {
        {"open, first use", "Button5", textFiles,
         [&](HWND dialog) {
             chooseFilter(dialog, allFiles);
             chooseByTyping(file);
         }},
        {"save, which keeps its own", "Button3", textFiles, [](HWND) { input::press(VK_ESCAPE); }},
        {"open again, cancelled with the other filter", "Button5", allFiles,
         [](HWND dialog) {
             chooseFilter(dialog, textFiles);
             input::press(VK_ESCAPE);
         }},
        {"open after the cancel", "Button5", allFiles,
         [&](HWND dialog) {
             chooseFilter(dialog, textFiles);
             chooseByTyping(file);
         }},
        {"open after text files were chosen", "Button5", textFiles, [](HWND) { input::press(VK_ESCAPE); }},
        {"save with all files", "Button3", textFiles,
         [&](HWND dialog) {
             chooseFilter(dialog, allFiles);
             chooseByTyping(file);
         }},
        {"save again", "Button3", allFiles, [](HWND) { input::press(VK_ESCAPE); }},
    };
    for (const Step& step : steps) {
        int shown = -1;
        ASSERT_TRUE(useDialog(step.button, [&](HWND dialog) {
            shown = shownFilter(dialog);
            step.answer(dialog);
        })) << step.what;
        EXPECT_EQ(shown, step.expectedFilter) << step.what;
    }
}

TEST_F(ScriptFilesTest, BytesThatAreNoShiftJisSurviveTheEditor) {
    // A lead byte with no valid second byte and bytes that start no character, among ordinary text.
    const std::string bytes = "abc\x81 x\r\n\xff\xfe\x80\r\n\x83X\xa0\r\n";
    writeFile(folder.path() / "stray.txt", bytes);
    ASSERT_TRUE(useDialog("Button5", [&](HWND) { chooseByTyping((folder.path() / "stray.txt").wstring()); }));
    input::click(findControl(*form, "Button16"));
    ASSERT_TRUE(useDialog("Button3", [&](HWND) { chooseByTyping((folder.path() / "again.txt").wstring()); }));
    EXPECT_EQ(readFile(folder.path() / "again.txt"), bytes + "wait[3]\r\n");
}

TEST_F(ScriptFilesTest, OpeningTheFileMenuRunsTheLoadFirstThenShowsTheDropDown) {
    writeFile(folder.path() / "menu.txt", "Tab[*]\r\n");
    struct Opening {
        const char* how;
        std::function<void()> open;
        std::function<void(HWND)> answer;
        const char* expectedText;
    };
    const HWND owner = formHandle();
    const Opening openings[] = {
        {"Alt+F, a file chosen", [] { input::press('F', true); },
         [&](HWND) { chooseByTyping((folder.path() / "menu.txt").wstring()); }, "Tab[*]\r\n"},
        {"a click on the menu bar, cancelled",
         [owner] {
             RECT item{};
             GetMenuItemRect(owner, GetMenu(owner), 0, &item);
             input::clickAt({(item.left + item.right) / 2, (item.top + item.bottom) / 2});
         },
         [](HWND) { input::press(VK_ESCAPE); }, "Tab[*]\r\n"},
    };
    for (const Opening& opening : openings) {
        bool dropDownBeforeDialog = true, dropDownAfterDialog = false;
        ModalDriver dialog([owner](HWND window) { return isFileDialogOf(window, owner); },
                           [&](HWND window) {
                               dropDownBeforeDialog = FindWindowW(L"#32768", nullptr) != nullptr &&
                                                      IsWindowVisible(FindWindowW(L"#32768", nullptr));
                               opening.answer(window);
                               dropDownAfterDialog = waitOnThread([] {
                                   const HWND dropDown = FindWindowW(L"#32768", nullptr);
                                   return dropDown != nullptr && IsWindowVisible(dropDown);
                               });
                               input::press(VK_ESCAPE);
                               input::press(VK_ESCAPE);
                           });
        opening.open();
        ASSERT_TRUE(dialog.finish()) << opening.how << ": no open dialog";
        EXPECT_FALSE(dropDownBeforeDialog) << opening.how;
        EXPECT_TRUE(dropDownAfterDialog) << opening.how;
        EXPECT_EQ(withCrLf(memo().GetValue()), opening.expectedText) << opening.how;
        EXPECT_TRUE(form->IsShown());
    }
}

TEST_F(ScriptFilesTest, AnErrorShowsTheSystemMessageBoxWithTheStopIcon) {
    const std::wstring missing = (folder.path() / L"無い.txt").wstring();
    std::wstring caption, text;
    HICON icon = nullptr;
    bool mainWindowDisabled = false;
    ModalDriver messageBox(
        [](HWND window) { return isSystemDialog(window) && hasCaption(window, L"ミルネア"); },
        [&](HWND box) {
            wchar_t buffer[128] = {};
            GetWindowTextW(box, buffer, 128);
            caption = buffer;
            text = dialogItemText(box, messageText);
            icon = messageIconOf(box);
            mainWindowDisabled = !IsWindowEnabled(formHandle());
            input::press(VK_RETURN);
        });
    ASSERT_TRUE(useDialog("Button5", [&](HWND) { chooseByTyping(missing); }));
    ASSERT_TRUE(messageBox.finish()) << "no message box";
    EXPECT_EQ(caption, L"ミルネア");
    EXPECT_EQ(text, L"ファイル " + missing + L" は開けません.");
    EXPECT_EQ(icon, LoadIconW(nullptr, IDI_HAND)) << "the stop icon";
    EXPECT_TRUE(mainWindowDisabled);
    EXPECT_TRUE(waitFor([this] { return IsWindowEnabled(formHandle()) != FALSE; }, 2s));
    EXPECT_TRUE(form->IsShown());
}

BOOL CALLBACK collectWindow(HWND window, LPARAM found) {
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

// Every control in a window, however deep.
std::vector<HWND> controlsOf(HWND window) {
    std::vector<HWND> controls;
    EnumChildWindows(window, collectWindow, reinterpret_cast<LPARAM>(&controls));
    return controls;
}

std::wstring textOf(HWND window) {
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

bool isOfClass(HWND window, const std::wstring& name) {
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    return name == className;
}

// The window that shows how far a long load has got: a dialog of the system's with a progress bar.
bool isProgressWindow(HWND window) {
    if (!isSystemDialog(window)) return false;
    for (const HWND shown : controlsOf(window)) {
        if (isOfClass(shown, L"msctls_progress32")) return true;
    }
    return false;
}

// Loads that show their progress at once.
class LoadProgressTest : public BareEditorTest {
protected:
    LoadProgressTest() : BareEditorTest(0ms) {}
};

TEST_F(LoadProgressTest, TheProgressWindowSpeaksTheUsersLanguage) {
    struct Labels {
        std::wstring cancel;
        std::wstring remainingTime;
    };
    const bool japaneseUser = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE;
    const Labels expected =
        japaneseUser ? Labels{L"キャンセル", L"残り時間:"} : Labels{L"Cancel", L"Remaining time:"};

    std::wstring cancelLabel, texts;
    ModalDriver progress(isProgressWindow, [&](HWND window) {
        HWND cancel = nullptr;
        for (const HWND shown : controlsOf(window)) {
            texts += textOf(shown) + L"\n";
            if (GetDlgCtrlID(shown) == IDCANCEL) cancel = shown;
        }
        if (cancel == nullptr) return;
        cancelLabel = textOf(cancel);
        input::clickAt(centreOf(cancel));
    });
    std::string script;
    while (script.size() < 16 * 1024 * 1024) script += "Tai-Random[a:5-15]\n#新規追加されたpluginです。\n";
    EXPECT_THROW(editor->Load(script), mirunea::EAbort)
        << "the load was not cancelled in its progress window";
    ASSERT_TRUE(progress.finish()) << "no progress window";
    EXPECT_EQ(cancelLabel, expected.cancel);
    EXPECT_NE(texts.find(expected.remainingTime), std::wstring::npos)
        << "shown: " << wxString(texts).utf8_string();
}

class AboutBoxTest : public MainWindowTest {
protected:
    void SetUp() override {
        AboutBox = new TAboutBox();
        MainWindowTest::SetUp();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        AboutBox->Destroy();
        AboutBox = nullptr;
        pumpEvents(50ms);
    }

    static bool isAboutBox(HWND window) { return hasCaption(window, L"バージョン情報"); }
};

TEST_F(AboutBoxTest, OpensCentredFromTheHelpMenuEscKeepsItEnterClosesIt) {
    RECT firstPlace{};
    bool openAfterEsc = false, openAfterEnterInMemo = false, closedByEnterInField = false;
    ModalDriver box(isAboutBox, [&](HWND window) {
        firstPlace = windowRect(window);
        input::press(VK_ESCAPE);
        std::this_thread::sleep_for(300ms);
        openAfterEsc = IsWindowVisible(window) != FALSE;
        // OKButton, Edit2, Edit1, Memo1: Enter in a memo is the memo's.
        for (int i = 0; i < 3; ++i) input::press(VK_TAB);
        input::press(VK_RETURN);
        std::this_thread::sleep_for(300ms);
        openAfterEnterInMemo = IsWindowVisible(window) != FALSE;
        input::press(VK_TAB, false, true);
        input::press(VK_RETURN);
        closedByEnterInField = waitOnThread([window] { return !IsWindowVisible(window); }, 3s);
    });
    input::press('H', true);
    std::this_thread::sleep_for(100ms);
    input::press('A');
    ASSERT_TRUE(box.finish()) << "the About box did not open";
    EXPECT_TRUE(openAfterEsc);
    EXPECT_TRUE(openAfterEnterInMemo);
    EXPECT_TRUE(closedByEnterInField);
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    EXPECT_EQ(firstPlace.left, (screen.right - (firstPlace.right - firstPlace.left)) / 2);
    EXPECT_EQ(firstPlace.top, (screen.bottom - (firstPlace.bottom - firstPlace.top)) / 2);
    EXPECT_TRUE(waitFor([this] { return GetForegroundWindow() == formHandle(); }, 2s));

    // Shown again where it was; the focus starts on the covered OKButton, so Enter closes at once.
    RECT secondPlace{};
    ModalDriver again(isAboutBox, [&](HWND window) {
        secondPlace = windowRect(window);
        input::press(VK_RETURN);
    });
    input::press('H', true);
    std::this_thread::sleep_for(100ms);
    input::press('A');
    ASSERT_TRUE(again.finish());
    EXPECT_EQ(secondPlace.left, firstPlace.left);
    EXPECT_EQ(secondPlace.top, firstPlace.top);
    EXPECT_FALSE(AboutBox->IsShown());
}

TEST_F(AboutBoxTest, TheNoticeNamesThePageEngineOfThisBuildAndEachLineFits) {
    const wxTextCtrl& notice = findControl<wxTextCtrl>(*AboutBox, "Memo2");
    const std::string text = notice.GetValue().utf8_string();
    EXPECT_NE(text.find("WebBrowser control"), std::string::npos) << text;
    EXPECT_EQ(text.find("GTK"), std::string::npos) << text;
    // Word wrap is on: a line too long for the memo would take two.
    EXPECT_EQ(notice.GetNumberOfLines(), 12);
}

}  // namespace
