#pragma once

#include <functional>

class wxTopLevelWindow;

// Calls `lost` when the window system takes `window` away without asking it to close, as when another
// program destroys it on the display. Before that, every other window of the program is closed as its
// close box closes it: a dialog is cancelled, a load's progress stopped, so that the loops they run
// return. The window object stays for the program to destroy as usual.
void whenTakenAway(wxTopLevelWindow& window, std::function<void()> lost);
