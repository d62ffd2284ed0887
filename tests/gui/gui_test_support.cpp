/*
 * Supplies GUI tests with simulated keys, focus and desktop queries, and a main window per test.
 * Simulated input is followed by a short run of the event loop, so the toolkit can handle it
 * before the test continues. Windows come and go with each test, while the one browser engine they
 * are built on stays.
 */
#include "tests/gui/gui_test_support.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/utils.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/errors/exceptions.h"
#include "shell/main_window.h"
#include "shell/toolkit_language.h"
#include "web_engine/browser_engine.h"

Keyboard::Keyboard(wxWindow& window) {
    simulator_.MouseMove(window.GetScreenRect().GetPosition() + wxPoint(300, 5));
    pumpEvents(50ms);
}

void Keyboard::press(int key, int modifiers) {
    simulator_.Char(key, modifiers);
    pumpEvents(30ms);
}

void Keyboard::type(const char* text) {
    simulator_.Text(text);
    pumpEvents(30ms);
}

std::string focusedName() {
    wxWindow* focused = wxWindow::FindFocus();
    return focused == nullptr ? "(none)" : focused->GetName().utf8_string();
}

bool focusReaches(const std::string& name) {
    return waitFor([&] { return focusedName() == name; }, 2s);
}

const BrowserEngine& sharedBrowserEngine() {
    // Built on the first call, so a run that never asks for it starts no engine.
    static const auto engine = std::make_unique<BrowserEngine>();
    return *engine;
}

double desktopTextScale() {
    const char* scale = std::getenv("GDK_DPI_SCALE");
    // strtod expects the decimal point of the current LC_NUMERIC, so "1.5" relies on the C locale.
    return scale != nullptr ? std::strtod(scale, nullptr) : 1.0;
}

int scaledToDesktop(int designed) {
    // Halves round away from zero: 13 at scale 1.5 is 19.5 and gives 20.
    return static_cast<int>(std::lround(designed * desktopTextScale()));
}

wxRect scaledToDesktop(const wxRect& designed) {
    // Position and size round separately, so x 1 and width 1 at 1.5 end at 2 + 2 = 4, not at 3.
    return {scaledToDesktop(designed.x), scaledToDesktop(designed.y), scaledToDesktop(designed.width),
            scaledToDesktop(designed.height)};
}

wxSize scaledToDesktop(const wxSize& designed) {
    return {scaledToDesktop(designed.x), scaledToDesktop(designed.y)};
}

bool japaneseLocale() {
    const char* language = std::getenv("LC_ALL");
    // An empty LC_ALL counts as unset, leaving LANG to decide.
    if (language == nullptr || *language == '\0') language = std::getenv("LANG");
    return language != nullptr && std::string(language).rfind("ja", 0) == 0;
}

bool TestApplication::OnInit() {
    // The windows of every test speak the user's language, as they do once the program has started.
    followUserLanguageInToolkitStrings();
    return PrepareToolkit();
}

std::unique_ptr<BrowserEngine> TestApplication::StartBrowserEngine() {
    if (failBrowserEngine) throw mirunea::Exception("engine refused to start");
    return Application::StartBrowserEngine();
}

TAboutBox* TestApplication::CreateAboutBox() {
    if (failAboutBox) throw mirunea::Exception("no room for the About box");
    return Application::CreateAboutBox();
}

TestApplication& testApplication() {
    // The cast is unchecked: it holds only once main has installed a TestApplication.
    return static_cast<TestApplication&>(*wxTheApp);
}

void MainWindowTest::SetUp() {
    form = new TForm1(sharedBrowserEngine());
    form->Show();
    ASSERT_TRUE(waitFor([this] { return form->IsShownOnScreen(); }));
    // A window manager frames, places and activates the window after it is shown; a test that aims at
    // screen positions must wait for that. Without one the window never becomes active by itself.
    waitFor([this] { return form->IsActive(); }, 2s);
    pumpEvents(50ms);
}

void MainWindowTest::TearDown() {
    // Destroy defers deleting a top-level window to idle time, hence the pumping afterwards.
    if (form != nullptr) form->Destroy();
    pumpEvents(20ms);
}

void MainWindowTest::click(const std::string& buttonName) {
    auto& button = findControl<wxButton>(*form, buttonName);
    wxCommandEvent clicked(wxEVT_BUTTON, button.GetId());
    clicked.SetEventObject(&button);
    // Handlers run synchronously, before click returns.
    button.ProcessWindowEvent(clicked);
}
