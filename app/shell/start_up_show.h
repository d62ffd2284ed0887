#pragma once

class wxTopLevelWindow;

// Shows the main window for the first time in the state the program was started to show it in.
void showAsStarted(wxTopLevelWindow& mainWindow);
