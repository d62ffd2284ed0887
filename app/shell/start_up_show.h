#pragma once

#include <functional>

class wxTopLevelWindow;

// Shows the main window for the first time in the state the program was started to show it in.
void showAsStarted(wxTopLevelWindow& mainWindow);

// Runs the work once the shown window is on screen: on GTK right after its first paint, before any input
// that follows the paint; on Windows when the loop starts, after the messages already waiting.
void afterFirstShowing(wxTopLevelWindow& window, std::function<void()> work);
