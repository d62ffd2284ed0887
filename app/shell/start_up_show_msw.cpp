#include <wx/msw/wrapwin.h>
#include <wx/toplevel.h>

#include <utility>

#include "shell/start_up_show.h"

void showAsStarted(wxTopLevelWindow& mainWindow) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    const WORD showCommand =
        (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWDEFAULT;
    // Only these two change the first showing; the window has no maximise box, yet a shortcut set to
    // "maximised" still opens it maximised.
    if (showCommand == SW_SHOWMAXIMIZED) {
        mainWindow.Maximize();
        mainWindow.Show();
    } else if (showCommand == SW_SHOWMINNOACTIVE) {
        // Shown only as its taskbar entry and not activated; restoring it shows the normal state.
        mainWindow.wxWindowBase::Show();
        ::ShowWindow(static_cast<HWND>(mainWindow.GetHWND()), SW_SHOWMINNOACTIVE);
    } else {
        mainWindow.Show();
    }
}

void afterFirstShowing(wxTopLevelWindow& window, std::function<void()> work) {
    window.CallAfter(std::move(work));
}
