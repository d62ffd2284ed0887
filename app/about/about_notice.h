#pragma once

#include <wx/string.h>

// The About box's notice: the author's terms, then what this build of the program is made with and under
// which licences; eleven lines, each ended by a line break, and an empty line after them.
wxString aboutNotice();

// The five lines of the notice that name what only this system's build is made with: its page engine
// above all, which differs between the systems.
wxString creditsOfThisBuild();
