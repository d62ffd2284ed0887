#include <wx/toplevel.h>

#include "shell/start_up_show.h"

void showAsStarted(wxTopLevelWindow& mainWindow) {
    // A program started on this desktop gets no show command: the window opens in the normal state.
    mainWindow.Show();
}
