// The browser pane on Windows: the system's WebBrowser control hosted in the main window, and the address
// load through it. Under wine the control sends its requests but renders no page (there is no engine for
// it in the distribution), so these tests look at what reaches the control and the server.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "browser/browser_pane_msw.h"
#include "browser/ole_status_msw.h"
#include "core/errors/exceptions.h"
#include "shell/main_window.h"
#include "tests/support/recording_http_server.h"
#include "tests/support/toolkit_wait.h"
#include "web_engine/browser_engine.h"

namespace {

// A request reaches the server some time after the navigate call, so waits on the server get more
// than waitFor's default of 5 s.
constexpr std::chrono::milliseconds requestTimeout = 20s;

// The cast gives null both for a missing window and for one of another type, so either ends the
// test with the same exception.
template <typename Control = wxWindow>
Control& controlNamed(wxWindow& root, const char* name) {
    auto* control = dynamic_cast<Control*>(root.FindWindow(name));
    if (control == nullptr) throw std::runtime_error(std::string("no control named ") + name);
    return *control;
}

// One engine context for the whole run, as the program has one for its whole run.
const BrowserEngine& sharedEngine() {
    static const BrowserEngine engine;
    return engine;
}

// IsChild is false for a window and itself, hence the separate comparison. A null window, as
// GetFocus may return, is inside nothing.
bool isInside(HWND window, HWND ancestor) {
    return window != nullptr && (window == ancestor || IsChild(ancestor, window));
}

wxRect clientRectOf(HWND window, HWND relativeTo) {
    RECT rect;
    GetWindowRect(window, &rect);
    // A null source window means screen coordinates; the count of 2 maps both corners of the
    // rectangle in one call.
    MapWindowPoints(nullptr, relativeTo, reinterpret_cast<POINT*>(&rect), 2);
    return wxRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

std::wstring utf16(const std::string& utf8) {
    return wxString::FromUTF8(utf8).ToStdWstring();
}

// COM's way to pass an optional argument that the caller left out.
bool isMissingParameter(const VARIANT& value) {
    return value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND;
}

// Gives each test a shown main window, its own server and a list of the navigate calls made
// through the pane. Tests type an address, click the button and then check the recorded calls or
// the server's requests.
class WindowsBrowserPaneTest : public testing::Test {
protected:
    void SetUp() override {
        form = new TForm1(sharedEngine());
        form->Show();
        ASSERT_TRUE(waitFor([this] { return form->IsShownOnScreen(); }));
        pumpEvents(100ms);
        // Set after the window is shown, so the list holds only calls made from here on. The
        // observer captures the fixture, which outlives the window because TearDown destroys the
        // window first.
        BrowserPane::Native::of(pane()).navigateObserver = [this](const NavigateCall& call) {
            navigateCalls.push_back(call);
        };
    }
    void TearDown() override {
        // Destroy on a top-level window only schedules the deletion; the pumping after it lets
        // that happen before the next test.
        if (form != nullptr) form->Destroy();
        pumpEvents(50ms);
    }

    BrowserPane& pane() { return controlNamed<BrowserPane>(*form, "BrowserPane"); }
    wxTextCtrl& address() { return controlNamed<wxTextCtrl>(*form, "Edit1"); }

    // A real mouse click in the middle of the control.
    void clickOn(wxWindow& control) {
        wxUIActionSimulator mouse;
        const wxRect place = control.GetScreenRect();
        mouse.MouseMove(place.x + place.width / 2, place.y + place.height / 2);
        // Lets the toolkit handle the move before the button goes down.
        pumpEvents(50ms);
        mouse.MouseClick();
    }

    // Puts the text into the address box and clicks "ＵＲＬ読込" as the user does; false when no load
    // followed.
    bool loadTyped(const std::string& typed) {
        address().SetValue(wxString::FromUTF8(typed));
        // Counted before the click, so that only a call caused by this click ends the wait. A true
        // result says that the control was told to navigate, not that the server has seen a
        // request.
        const size_t before = navigateCalls.size();
        clickOn(controlNamed<wxButton>(*form, "Button4"));
        return waitFor([&] { return navigateCalls.size() > before; });
    }

    // Not deleted by the fixture: wxWidgets frees the window after Destroy.
    TForm1* form = nullptr;
    RecordingHttpServer server;
    std::vector<NavigateCall> navigateCalls;
};

TEST_F(WindowsBrowserPaneTest, TheControlsWindowFillsThePanesPlace) {
    HWND controlWindow = pane().GetHWND();
    ASSERT_TRUE(IsWindow(controlWindow));
    EXPECT_TRUE(IsWindowVisible(controlWindow));
    // The class name shows that this window belongs to the system's control and is not a plain
    // wxWidgets window.
    wchar_t className[64] = {};
    GetClassNameW(controlWindow, className, 64);
    EXPECT_STREQ(className, L"Shell Embedding");

    wxWindow& clientArea = controlNamed(*form, "ClientArea");
    wxWindow& slot = controlNamed(*form, "BrowserPane_container");
    // GetRect is relative to the parent, so the control's screen rectangle is first mapped into
    // the client area.
    EXPECT_EQ(clientRectOf(controlWindow, clientArea.GetHWND()), slot.GetRect());
    // At the layout's own text height the slot is where the layout puts it.
    if (clientArea.GetClientSize() == wxSize(689, 434)) {
        EXPECT_EQ(slot.GetRect(), wxRect(0, 24, 469, 353));
    }
}

TEST_F(WindowsBrowserPaneTest, AClickOnTheButtonNavigatesBypassingTheCachesAndTheRequestReachesTheServer) {
    server.serve("/page", {"text/html", "<title>page</title>"});
    ASSERT_TRUE(loadTyped(server.url("/page?q=1")));

    const NavigateCall& call = navigateCalls.back();
    EXPECT_EQ(call.url, utf16(server.url("/page?q=1")));
    EXPECT_EQ(call.flags.vt, VT_I4);
    // 12 is navNoReadFromCache (4) plus navNoWriteToCache (8).
    EXPECT_EQ(call.flags.lVal, 12);
    EXPECT_TRUE(isMissingParameter(call.targetFrameName));
    EXPECT_TRUE(isMissingParameter(call.postData));
    EXPECT_TRUE(isMissingParameter(call.headers));
    // The control sends the request on its own time, so the server's record has to be waited for.
    ASSERT_TRUE(waitFor([&] { return !server.requestsFor("/page").empty(); }, requestTimeout));
    EXPECT_EQ(server.requestsFor("/page").front().method, "GET");
    EXPECT_EQ(server.requestsFor("/page").front().target, "/page?q=1");
}

TEST_F(WindowsBrowserPaneTest, OnlyTheFirstLoadAsksForTheBrowserInterfaceAndEveryLoadIsSent) {
    server.serve("/page", {"text/html", "<title>page</title>"});
    ASSERT_TRUE(loadTyped(server.url("/page")));
    ASSERT_TRUE(loadTyped(server.url("/page")));

    // An exact count, because loadTyped only waits for at least one new call; a click that
    // navigated twice would show here.
    ASSERT_EQ(navigateCalls.size(), 2u);
    EXPECT_TRUE(navigateCalls[0].browserInterfaceObtained);
    EXPECT_FALSE(navigateCalls[1].browserInterfaceObtained);
    // Both loads use the same address, so a second one answered from a cache would leave the count
    // at 1.
    EXPECT_TRUE(waitFor([&] { return server.requestsFor("/page").size() == 2; }, requestTimeout))
        << server.requestsFor("/page").size() << " requests";
}

TEST_F(WindowsBrowserPaneTest, TheAddressGoesToTheControlExactlyAsTyped) {
    const std::string port = std::to_string(server.port());
    // Addresses that a helpful layer might alter: no scheme, blanks around it, characters outside
    // ASCII, a query of 5000 characters, and a bare word.
    const std::vector<std::string> typed = {
        "127.0.0.1:" + port + "/no-scheme",
        "  http://127.0.0.1:" + port + "/spaces  ",
        "http://127.0.0.1:" + port + "/日本語?q=ｶﾅ",
        "http://127.0.0.1:" + port + "/long?" + std::string(5000, 'q'),
        "word",
    };
    for (const std::string& text : typed) {
        ASSERT_TRUE(loadTyped(text)) << text;
        // The control gets UTF-16 while the pane reports the address in UTF-8, so the two checks
        // compare different encodings of the same text.
        EXPECT_EQ(navigateCalls.back().url, utf16(text)) << text;
        EXPECT_EQ(pane().RequestedAddress(), text);
    }
}

TEST_F(WindowsBrowserPaneTest, AnEmptyAddressIsANullUrlAndShowsNothingOfOurs) {
    ASSERT_TRUE(loadTyped(""));
    // No value at all, which differs from an empty string.
    EXPECT_EQ(navigateCalls.back().url, std::nullopt);
    EXPECT_EQ(navigateCalls.back().flags.lVal, 12);
    // Gives an error box time to appear before the checks that there is none.
    pumpEvents(200ms);
    // No error box: the main window stays the active, enabled window of the program.
    EXPECT_TRUE(form->IsEnabled());
    EXPECT_EQ(GetActiveWindow(), form->GetHWND());
}

TEST_F(WindowsBrowserPaneTest, WithoutAPageTabPassesThroughThePane) {
    pane().SetFocus();
    // The focus may sit on a window nested in the control, so being inside is enough.
    ASSERT_TRUE(waitFor([&] { return isInside(GetFocus(), pane().GetHWND()); }));
    wxUIActionSimulator keyboard;
    keyboard.Char(WXK_TAB);
    EXPECT_TRUE(waitFor([&] { return GetFocus() == controlNamed(*form, "Memo1").GetHWND(); }));
    keyboard.Char(WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(waitFor([&] { return isInside(GetFocus(), pane().GetHWND()); }));
}

TEST(OleStatusMessage, IsTheSystemsTextTrimmedOrTheStatusInHex) {
    // One of the statuses for which every system has a text, in the user's language.
    try {
        // The next line is reached only if no exception came; FAIL then records the failure and
        // leaves the test.
        checkOleStatus(E_ACCESSDENIED);
        FAIL() << "no error for a failure status";
    } catch (const mirunea::Exception& error) {
        const std::string text = error.what();
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find("OLE エラー"), std::string::npos) << "the system has a text for this status";
        EXPECT_NE(text.back(), '.');
        // Anything above a space rules out a trailing blank, CR or LF. The cast matters because
        // bytes of non-ASCII UTF-8 text are negative where char is signed.
        EXPECT_GT(static_cast<unsigned char>(text.back()), ' ');
    }
    // A status of no facility the system knows has no text.
    EXPECT_THROW(
        {
            try {
                // The top bit makes this a failure status; the cast is needed because HRESULT is
                // signed.
                checkOleStatus(static_cast<HRESULT>(0x8ACE0001));
            } catch (const mirunea::Exception& error) {
                EXPECT_STREQ(error.what(), "OLE エラー 8ACE0001");
                // Thrown again so that EXPECT_THROW sees the exception after its text has been
                // checked.
                throw;
            }
        },
        mirunea::Exception);
    // S_FALSE is 1: not S_OK, yet a success status, so it must not throw.
    EXPECT_NO_THROW(checkOleStatus(S_FALSE));
}

// Works on the current user's real registry, under the file name of the test program itself, and
// removes the value at the end.
TEST(DocumentMode, TheEngineAsksForTheCurrentModeUnlessAValueIsAlreadyThere) {
    const wchar_t* key =
        L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";
    wchar_t path[MAX_PATH];
    const std::wstring program = [&] {
        // GetModuleFileNameW fills path and returns its length before the string is built from
        // both. "C:\build\tests.exe" then leaves "tests.exe".
        const std::wstring full(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
        return full.substr(full.find_last_of(L'\\') + 1);
    }();
    auto readMode = [&] {
        DWORD mode = 0;
        DWORD size = sizeof mode;
        // A missing value, or one that is not a DWORD, reads as 0, which matches neither expected
        // mode.
        const LSTATUS status =
            RegGetValueW(HKEY_CURRENT_USER, key, program.c_str(), RRF_RT_REG_DWORD, nullptr, &mode, &size);
        return status == ERROR_SUCCESS ? mode : DWORD{0};
    };

    // The shared engine of earlier tests may have left a value, and the first check needs a start
    // without one.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, key, program.c_str());
    { const BrowserEngine engine; }
    // Read after the engine is gone, so the value must outlast it.
    EXPECT_EQ(readMode(), 11000u);

    const DWORD usersOwn = 9000;
    RegSetKeyValueW(HKEY_CURRENT_USER, key, program.c_str(), REG_DWORD, &usersOwn, sizeof usersOwn);
    { const BrowserEngine engine; }
    EXPECT_EQ(readMode(), usersOwn);
    RegDeleteKeyValueW(HKEY_CURRENT_USER, key, program.c_str());
}

// The program itself, started with the browser control's library turned off for it alone (a per-program
// wine setting): the control cannot be created, so start-up shows the error box and ends.
class ProgramWithoutBrowserControl {
public:
    ProgramWithoutBrowserControl() {
        RegSetKeyValueW(HKEY_CURRENT_USER, overrides, L"ieframe", REG_SZ, L"", sizeof(wchar_t));
    }
    ~ProgramWithoutBrowserControl() {
        // Deletes the program's whole key, the parent of the one written, so that no empty key
        // stays behind.
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\mirunea.exe");
    }

private:
    static constexpr const wchar_t* overrides = L"Software\\Wine\\AppDefaults\\mirunea.exe\\DllOverrides";
};

std::wstring windowsPathOf(const std::string& unixPath) {
    // Wine shows the Unix root as drive Z:, so "/build/program" becomes "Z:\build\program".
    std::wstring path = L"Z:" + utf16(unixPath);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

// Carries the process to look for into the enumeration callback and the windows found back out,
// through its single LPARAM.
struct WindowSearch {
    DWORD process;
    std::vector<HWND> found;
};

BOOL CALLBACK collectShownWindow(HWND window, LPARAM searchPointer) {
    auto& search = *reinterpret_cast<WindowSearch*>(searchPointer);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // Hidden windows are left out, so a main window that was created but never shown does not
    // count.
    if (owner == search.process && IsWindowVisible(window)) search.found.push_back(window);
    return TRUE;
}

std::vector<HWND> shownWindowsOf(DWORD process) {
    WindowSearch search{process, {}};
    // EnumWindows returns only after its last callback, so passing the address of a local is
    // sound.
    EnumWindows(collectShownWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring textOf(HWND window) {
    // One more character than the text, for the terminator that GetWindowTextW writes. The resize
    // then cuts the string to the count actually copied, which may be less than the length first
    // reported.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

BOOL CALLBACK collectChildText(HWND child, LPARAM textsPointer) {
    reinterpret_cast<std::vector<std::wstring>*>(textsPointer)->push_back(textOf(child));
    return TRUE;
}

std::vector<std::wstring> childTextsOf(HWND window) {
    std::vector<std::wstring> texts;
    // Visits nested children as well as direct ones.
    EnumChildWindows(window, collectChildText, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

BOOL CALLBACK stopAtControlWindow(HWND child, LPARAM found) {
    wchar_t className[64] = {};
    GetClassNameW(child, className, 64);
    if (std::wstring(className) != L"Shell Embedding") return TRUE;
    *reinterpret_cast<bool*>(found) = true;
    // FALSE ends the enumeration, as one match is enough.
    return FALSE;
}

// Whether the browser control's window is somewhere inside the window.
bool hasControlWindow(HWND window) {
    bool found = false;
    EnumChildWindows(window, stopAtControlWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The program, started as the user starts it; a program still running at the end is stopped.
class StartedProgram {
public:
    StartedProgram() {
        // Quoted, so that a path with spaces stays one argument. CreateProcessW may write to the
        // command line, so it has to be a buffer of our own and not a literal.
        std::wstring commandLine = L"\"" + windowsPathOf(MIRUNEA_PROGRAM) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        started_ = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &startup, &process_) != 0;
    }
    ~StartedProgram() {
        // A failed start left no handles to close.
        if (!started_) return;
        // A wait of 0 ms only asks whether the process has ended. Stopping a leftover keeps a
        // failed test from leaving a window open for the next one.
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    bool started() const { return started_; }
    DWORD id() const { return process_.dwProcessId; }
    // The exit code once the program has ended within the time, else nothing.
    std::optional<DWORD> exitCode(DWORD milliseconds) const {
        if (WaitForSingleObject(process_.hProcess, milliseconds) != WAIT_OBJECT_0) return std::nullopt;
        // Begins at 1, so that a failed query does not pass for a clean exit.
        DWORD code = 1;
        GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

TEST(WindowsStartUp, ClosingTheMainWindowClosesTheControlAndEndsWithExitCodeZero) {
    StartedProgram program;
    ASSERT_TRUE(program.started());
    std::vector<HWND> shown;
    // The condition stores each list it takes, so shown holds the windows that ended the wait.
    ASSERT_TRUE(waitFor([&] { return !(shown = shownWindowsOf(program.id())).empty(); }, 60s));
    HWND mainWindow = shown.front();
    EXPECT_EQ(textOf(mainWindow), L"ミルネア");
    EXPECT_TRUE(hasControlWindow(mainWindow));

    // Posted, not sent, so the test does not wait inside the other process while it closes.
    PostMessageW(mainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.exitCode(30000), std::optional<DWORD>(0));
}

TEST(WindowsStartUp, AControlThatCannotBeCreatedEndsStartUpWithTheErrorBoxAndExitCodeZero) {
    // Must be declared before the program: the setting is then in place when the program starts,
    // and is removed only after the program has been stopped.
    ProgramWithoutBrowserControl withoutControl;
    StartedProgram program;
    ASSERT_TRUE(program.started());

    std::vector<HWND> shown;
    ASSERT_TRUE(waitFor([&] { return !(shown = shownWindowsOf(program.id())).empty(); }, 60s));
    // Leaves time for a second window to appear. The list is then taken anew, because the first
    // one ended with the first window seen.
    pumpEvents(500ms);
    shown = shownWindowsOf(program.id());
    ASSERT_EQ(shown.size(), 1u) << "the main window must never be shown";
    HWND box = shown.front();
    EXPECT_EQ(textOf(box), L"ミルネア");
    // The system's text for the status, trimmed, with the error box's own full stop.
    const std::vector<std::wstring> texts = childTextsOf(box);
    // Looks for exactly one full stop at the end: "Access denied." passes, "Access denied.." and a
    // lone "." do not. The search excludes a text that names the OLE control, so the message has
    // to be another one.
    const bool hasMessage = std::any_of(texts.begin(), texts.end(), [](const std::wstring& text) {
        return text.size() > 1 && text.back() == L'.' && text[text.size() - 2] != L'.' &&
               text.find(L"OLE コントロール") == std::wstring::npos;
    });
    EXPECT_TRUE(hasMessage);

    // Simulated keys go to the foreground window, and the box belongs to another process.
    SetForegroundWindow(box);
    pumpEvents(200ms);
    wxUIActionSimulator keyboard;
    keyboard.Char(WXK_RETURN);
    // The Return key closes the box, and start-up then has to end the program by itself within 30
    // seconds.
    EXPECT_EQ(program.exitCode(30000), std::optional<DWORD>(0));
}

}  // namespace
