/*
 * Lets a test act as a user and read the result: it sends keys and clicks to the system, answers
 * modal windows, and reads captions, focus and files. A modal window keeps the test's thread busy
 * until it closes, so a ModalDriver looks for it and answers it on a second thread. Create the
 * driver before the input that opens the window, then call finish, which handles events until the
 * driver is done. MainWindowTest gives each test a new main window in the foreground, over one
 * browser engine shared by the whole process.
 */
#include "tests/windows/windows_test_support.h"

#include <wx/app.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>
#include <vector>

#include "web_engine/browser_engine.h"

namespace input {

namespace {

INPUT keyInput(WORD virtualKey, bool up) {
    INPUT key{};
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = virtualKey;
    key.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return key;
}

// Events passed in one SendInput call are not mixed with other keyboard or mouse input, so a key
// combination stays whole.
void send(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace

void press(WORD virtualKey, bool withAlt, bool withShift, bool withControl) {
    std::vector<WORD> modifiers;
    if (withControl) modifiers.push_back(VK_CONTROL);
    if (withShift) modifiers.push_back(VK_SHIFT);
    if (withAlt) modifiers.push_back(VK_MENU);
    std::vector<INPUT> inputs;
    for (WORD modifier : modifiers) inputs.push_back(keyInput(modifier, false));
    inputs.push_back(keyInput(virtualKey, false));
    inputs.push_back(keyInput(virtualKey, true));
    // Modifiers are released in reverse order around the key: with Shift and VK_HOME the sequence
    // is Shift down, Home down, Home up, Shift up.
    for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier)
        inputs.push_back(keyInput(*modifier, true));
    send(inputs);
}

void type(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (const wchar_t unit : text) {
        for (const bool up : {false, true}) {
            INPUT key{};
            key.type = INPUT_KEYBOARD;
            // With KEYEVENTF_UNICODE the scan code carries a UTF-16 unit and the virtual key stays
            // 0, so the text doesn't depend on the keyboard layout. A character outside the basic
            // plane goes as its two units.
            key.ki.wScan = unit;
            key.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(key);
        }
    }
    send(inputs);
}

void clickAt(POINT screenPoint) {
    // The button events carry no position and act where the cursor is, so it must be moved first.
    SetCursorPos(screenPoint.x, screenPoint.y);
    std::vector<INPUT> inputs(2);
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    send(inputs);
}

void click(const wxWindow& control) {
    const wxRect rect = control.GetScreenRect();
    clickAt({rect.x + rect.width / 2, rect.y + rect.height / 2});
}

}  // namespace input

namespace {

struct Search {
    // Points to the caller's function, which must outlive the enumeration.
    const std::function<bool(HWND)>* isTheWindow;
    HWND found = nullptr;
};

BOOL CALLBACK checkWindow(HWND window, LPARAM searchPointer) {
    auto* search = reinterpret_cast<Search*>(searchPointer);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // The caller's test comes last, so it sees only visible windows of this process. Returning
    // FALSE ends the enumeration at the first match.
    if (process == GetCurrentProcessId() && IsWindowVisible(window) && (*search->isTheWindow)(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

// Sleeps between tries and handles no events, so it suits a driver's thread; on the test's thread
// it would hold up the window it waits for. The condition is tried at least once.
bool waitOnThread(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// The search starts at once on its own thread. Both functions are moved into the task, but
// whatever they capture by reference must live until it ends. If no window matches within 15
// seconds, act never runs and the result is false.
ModalDriver::ModalDriver(std::function<bool(HWND)> isTheWindow, std::function<void(HWND)> act)
    : done_(std::async(std::launch::async, [isTheWindow = std::move(isTheWindow), act = std::move(act)] {
          Search search{&isTheWindow};
          if (!waitOnThread(
                  [&] {
                      EnumWindows(checkWindow, reinterpret_cast<LPARAM>(&search));
                      return search.found != nullptr;
                  },
                  15s)) {
              return false;
          }
          // The window is up; give it the moment it takes to lay out its controls.
          std::this_thread::sleep_for(300ms);
          act(search.found);
          return true;
      })) {}

ModalDriver::~ModalDriver() {
    // The task may still use the test's local variables, so the driver must not go before it ends.
    // After finish has taken the result, the future is no longer valid and there is nothing to
    // wait for.
    if (done_.valid()) done_.wait();
}

bool ModalDriver::finish(std::chrono::milliseconds timeout) {
    waitFor([this] { return done_.wait_for(0s) == std::future_status::ready; }, timeout);
    // Readiness is checked again because the wait may have timed out, and get would then block.
    // Since get empties the future, finish may be called only once; it also rethrows an exception
    // from act.
    const bool acted = done_.wait_for(0s) == std::future_status::ready && done_.get();
    // Whatever the window's closing set off runs before the test looks.
    pumpEvents(200ms);
    return acted;
}

bool hasCaption(HWND window, const std::wstring& caption) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return caption == text;
}

bool isSystemDialog(HWND window) {
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    // The class the system gives its standard dialogs, message boxes included.
    return std::wstring(className) == L"#32770";
}

std::wstring dialogItemText(HWND dialog, int id) {
    wchar_t text[1024] = {};
    GetDlgItemTextW(dialog, id, text, 1024);
    return text;
}

bool chooseInFileDialog(wxWindow& window, const char* button, const std::filesystem::path& path) {
    // The file name box of the system's Explorer-style file dialogs.
    constexpr int fileNameBox = 0x47C;
    const auto owner = static_cast<HWND>(window.GetHWND());
    // The driver must exist before the click below. Checking the owner keeps it from answering
    // another window's dialog, and the path is copied because the other thread uses it.
    ModalDriver dialog(
        [owner](HWND candidate) {
            return isSystemDialog(candidate) && GetWindow(candidate, GW_OWNER) == owner &&
                   GetDlgItem(candidate, fileNameBox) != nullptr;
        },
        [path](HWND) {
            // End and then Shift+Home select the whole suggested name, so the typing replaces it.
            input::press(VK_END);
            input::press(VK_HOME, false, true);
            input::type(path.wstring());
            input::press(VK_RETURN);
        });
    input::click(findControl(window, button));
    return dialog.finish();
}

std::string focusedName() {
    wxWindow* focused = wxWindow::FindFocus();
    return focused == nullptr ? "(none)" : focused->GetName().utf8_string();
}

int displayPixelsPerInch() {
    const HDC screen = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return pixelsPerInch;
}

int scaledToDisplay(int designed) {
    // The character height is rounded to whole pixels first, and lengths follow it rather than the
    // exact resolution. At 110 pixels per inch 13.75 becomes 14, so 75 scales to 88, where direct
    // scaling would give 86.
    const int characterHeight = static_cast<int>(std::lround(12.0 * displayPixelsPerInch() / 96));
    return static_cast<int>(std::lround(static_cast<double>(designed) * characterHeight / 12));
}

wxRect scaledToDisplay(const wxRect& designed) {
    // Position and size are rounded separately, so a scaled right edge can lie a pixel off the
    // scaled sum.
    return {scaledToDisplay(designed.x), scaledToDisplay(designed.y), scaledToDisplay(designed.width),
            scaledToDisplay(designed.height)};
}

wxSize scaledToDisplay(const wxSize& designed) {
    return {scaledToDisplay(designed.x), scaledToDisplay(designed.y)};
}

TemporaryFolder::TemporaryFolder() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / ("mirunea-test-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TemporaryFolder::~TemporaryFolder() {
    // The overload with an error code doesn't throw when a file is still in use, which matters in
    // a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::filesystem::path& path) {
    // Binary mode keeps CR LF as two bytes. A file that can't be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file on
    // return. Existing content is replaced.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const BrowserEngine& sharedBrowserEngine() {
    static const auto engine = std::make_unique<BrowserEngine>();
    return *engine;
}

void MainWindowTest::SetUp() {
    form = new TForm1(sharedBrowserEngine());
    form->Show();
    ASSERT_TRUE(waitFor([this] { return form->IsShownOnScreen(); }));
    form->Raise();
    // Sent keys go to the foreground window, so a test must not start before this one is there.
    ASSERT_TRUE(waitFor([this] { return GetForegroundWindow() == formHandle(); }, 3s));
    pumpEvents(100ms);
}

void MainWindowTest::TearDown() {
    if (form != nullptr) form->Destroy();
    // Destroying a top-level window is put off until events are handled, so they are pumped before
    // the next test builds its own.
    pumpEvents(50ms);
}
