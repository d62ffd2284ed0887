#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;

// The width and height that the window manager's frame adds around the window, asked of the window
// manager before the window is first shown; zero where there is no window manager to ask.
wxSize frameAround(wxTopLevelWindow& window);
