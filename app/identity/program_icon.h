#pragma once

#include <wx/icon.h>

// The program's own 32x32 icon, compiled into the binary with the layouts.
wxIcon programIcon();
