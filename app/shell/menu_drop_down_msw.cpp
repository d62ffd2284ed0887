#include <wx/window.h>

#include "shell/menu_drop_down.h"

// The system sends the opening (WM_INITMENUPOPUP) before it shows the drop-down and waits for it, so a
// modal dialog can run right there and the drop-down shows when the click is over.
void clickBeforeDropDownShows(wxWindow&, std::function<void()> click) {
    click();
}

void closeDropDowns(wxMenu&) {}

void openDropDown(wxMenu&) {}
