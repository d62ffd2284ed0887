#include <wx/defs.h>
#include <wx/msw/wrapwin.h>

#include "core/look/window_placement.h"
#include "shell/message_box.h"

namespace {

// The monitor of the window that was active when the box was asked for.
HMONITOR activeMonitor = nullptr;

// Centres the box on that monitor as it is activated; with no owner, the system would centre it on the
// primary one.
LRESULT CALLBACK centreOnActiveMonitor(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && activeMonitor != nullptr) {
        const HWND box = reinterpret_cast<HWND>(wParam);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        RECT rect{};
        if (GetMonitorInfoW(activeMonitor, &monitor) && GetWindowRect(box, &rect)) {
            const RECT& area = monitor.rcWork;
            const mirunea::ScreenPoint place = mirunea::placeWithin(
                {area.left, area.top, area.right - area.left, area.bottom - area.top}, rect.right - rect.left,
                rect.bottom - rect.top, mirunea::VerticalShare::Even);
            SetWindowPos(box, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        activeMonitor = nullptr;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void showProgramMessageBox(const wxString& caption, const wxString& message, long iconStyle) {
    const HWND active = GetActiveWindow();
    activeMonitor = active != nullptr ? MonitorFromWindow(active, MONITOR_DEFAULTTONEAREST) : nullptr;
    const HHOOK hook = SetWindowsHookExW(WH_CBT, centreOnActiveMonitor, nullptr, GetCurrentThreadId());
    // Owned by no window but task-modal: every window of the program is disabled while it is up.
    const UINT icon = (iconStyle & wxICON_ERROR) != 0 ? MB_ICONSTOP : MB_ICONWARNING;
    MessageBoxW(nullptr, message.wc_str(), caption.wc_str(), MB_OK | icon | MB_TASKMODAL);
    if (hook != nullptr) UnhookWindowsHookEx(hook);
    activeMonitor = nullptr;
    if (active != nullptr && IsWindow(active)) SetActiveWindow(active);
}
