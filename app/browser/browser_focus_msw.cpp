#include <wx/toplevel.h>

#include "browser/browser_focus.h"
#include "browser/browser_pane_msw.h"

namespace {

bool isInside(HWND window, HWND ancestor) {
    return window != nullptr && (window == ancestor || IsChild(ancestor, window));
}

}  // namespace

// While the control is the active object, each key press goes to it first, as to any in-place control:
// Tab walks through the page's links and fields, and at either end of the page the control leaves the
// key to the window, which moves the focus on. Without a page there is nothing to walk, and Tab moves on
// at once.
void passFocusOnAtPageEnds(BrowserPane& browserPane, wxTopLevelWindow& window) {
    BrowserPane::Native& pane = BrowserPane::Native::of(browserPane);
    browserPane.Bind(wxEVT_SET_FOCUS, [&pane](wxFocusEvent& event) {
        pane.ActivateForInput();
        event.Skip();
    });
    // Every key press reaches the window before the focused control, also one for the control's own
    // windows, which the toolkit does not know.
    window.Bind(wxEVT_CHAR_HOOK, [&browserPane, &pane](wxKeyEvent& event) {
        IOleInPlaceActiveObject* page = pane.site->ActiveObject();
        HWND focus = GetFocus();
        if (page == nullptr || !isInside(focus, browserPane.GetHWND())) {
            event.Skip();
            return;
        }
        const auto keyFlags = static_cast<LPARAM>(event.GetRawKeyFlags());
        const bool withAlt = (HIWORD(keyFlags) & KF_ALTDOWN) != 0;
        MSG message{};
        message.hwnd = focus;
        message.message = withAlt ? UINT{WM_SYSKEYDOWN} : UINT{WM_KEYDOWN};
        message.wParam = event.GetRawKeyCode();
        message.lParam = keyFlags;
        message.time = static_cast<DWORD>(GetMessageTime());
        GetCursorPos(&message.pt);
        if (page->TranslateAccelerator(&message) != S_OK) event.Skip();
    });
}
