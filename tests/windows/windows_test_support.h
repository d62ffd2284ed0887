#pragma once

#include <gtest/gtest.h>
#include <wx/msw/wrapwin.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>

#include "shell/application.h"
#include "shell/main_window.h"
#include "shell/toolkit_language.h"
#include "tests/support/toolkit_wait.h"
#include "tests/support/window_test_helpers.h"

class BrowserEngine;

// Real input, as the system's own input queue receives it from the keyboard and the mouse.
namespace input {
void press(WORD virtualKey, bool withAlt = false, bool withShift = false, bool withControl = false);
void type(const std::wstring& text);
void clickAt(POINT screenPoint);
void click(const wxWindow& control);
}  // namespace input

// Watches for a window of the program that a modal loop shows (a file dialog, a message box, the About
// box) and acts on it from a thread of its own while the main thread sits in that loop. `act` gets the
// window once it is up; it must use only the system's calls, never wxWidgets.
class ModalDriver {
public:
    ModalDriver(std::function<bool(HWND)> isTheWindow, std::function<void(HWND)> act);
    ~ModalDriver();
    // Lets the main thread's loops run until the driver has acted; false if the window never came.
    bool finish(std::chrono::milliseconds timeout = 20s);

private:
    std::future<bool> done_;
};

// A visible top-level window of this process with this caption.
bool hasCaption(HWND window, const std::wstring& caption);
// The system's dialog class (message boxes, file dialogs).
bool isSystemDialog(HWND window);
// The control with this id in a system dialog, and its text.
std::wstring dialogItemText(HWND dialog, int id);
// The text of a system message box.
constexpr int messageBoxText = 0xFFFF;
// Clicks the window's `button` and answers the file dialog that it opens by typing `path` into its file
// name box; false when no dialog came.
bool chooseInFileDialog(wxWindow& window, const char* button, const std::filesystem::path& path);
// Waits on the driver's thread until `condition` holds; false when time is up.
bool waitOnThread(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s);

// The name of the control with the focus; "(none)" when no control of the program has it.
std::string focusedName();

// The display's pixels per inch, and a layout value as the program must scale it there: the window
// font's 12 pixels become 12 x ppi / 96, and every value grows with them, rounded to the nearest pixel.
int displayPixelsPerInch();
int scaledToDisplay(int designed);
wxRect scaledToDisplay(const wxRect& designed);
wxSize scaledToDisplay(const wxSize& designed);

// A fresh folder under the system's temporary folder, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view bytes);

// One engine context for the whole run, as the program has one for its whole run.
const BrowserEngine& sharedBrowserEngine();

// A fresh main window, shown and active, for each test.
class MainWindowTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    wxTextCtrl& memo() { return findControl<wxTextCtrl>(*form, "Memo1"); }
    wxTextCtrl& address() { return findControl<wxTextCtrl>(*form, "Edit1"); }
    HWND formHandle() const { return static_cast<HWND>(form->GetHWND()); }

    TForm1* form = nullptr;
};

// The program's application class with the start-up steps left to the tests; its windows speak the
// user's language, as the program's do once it has started.
class TestApplication : public Application {
public:
    bool OnInit() override {
        followUserLanguageInToolkitStrings();
        return PrepareToolkit();
    }
};
