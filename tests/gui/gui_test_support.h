#pragma once

#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "shell/application.h"
#include "shell/main_window.h"
#include "tests/support/toolkit_wait.h"
#include "tests/support/window_test_helpers.h"

class BrowserEngine;

// Real key presses, as the user types them into the window.
class Keyboard {
public:
    // Without a window manager the keyboard goes to the window under the pointer, so it is moved there.
    explicit Keyboard(wxWindow& window);
    void press(int key, int modifiers = wxMOD_NONE);
    void type(const char* text);

private:
    wxUIActionSimulator simulator_;
};

// The name of the control with the keyboard focus, "(none)" when no control of the program has it.
std::string focusedName();

// Lets the toolkit work until the named control has the focus; false if it never gets it.
bool focusReaches(const std::string& name);

// One engine context for the whole test run, as the program has one for its whole run.
const BrowserEngine& sharedBrowserEngine();

// The desktop text scale a run stands for (GDK_DPI_SCALE, 1 when unset), and a layout value as the
// program must scale it: each number multiplied and rounded to the nearest pixel.
double desktopTextScale();
int scaledToDesktop(int designed);
wxRect scaledToDesktop(const wxRect& designed);
wxSize scaledToDesktop(const wxSize& designed);

// Whether the run stands for a Japanese user.
bool japaneseLocale();

// A fresh main window, shown, for each test.
class MainWindowTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    wxTextCtrl& memo() { return findControl<wxTextCtrl>(*form, "Memo1"); }
    wxTextCtrl& address() { return findControl<wxTextCtrl>(*form, "Edit1"); }

    // What a mouse click on the button raises.
    void click(const std::string& buttonName);

    TForm1* form = nullptr;
};

// The program's application class with the start-up steps left to the tests, and ways to make the
// browser engine fail to start and the About box fail to be built.
class TestApplication : public Application {
public:
    bool OnInit() override;
    bool failBrowserEngine = false;
    bool failAboutBox = false;

protected:
    std::unique_ptr<BrowserEngine> StartBrowserEngine() override;
    TAboutBox* CreateAboutBox() override;
};

TestApplication& testApplication();
