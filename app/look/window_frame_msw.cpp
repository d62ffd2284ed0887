#include <wx/toplevel.h>

#include "look/window_frame.h"

wxSize frameAround(wxTopLevelWindow& window) {
    // The system draws the frame itself, so a hidden window already has its outer size.
    return window.GetSize() - window.GetClientSize();
}
