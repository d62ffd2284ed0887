#include <wx/toplevel.h>

#include "shell/window_taken_away.h"

// Windows destroys a window only for the thread that made it: DestroyWindow from another program fails
// with ERROR_ACCESS_DENIED, and the system's own ends of a session arrive as questions to close. So no
// window of the program is ever taken away without one, and there is nothing to watch for.
void whenTakenAway(wxTopLevelWindow&, std::function<void()>) {}
