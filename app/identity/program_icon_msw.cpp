#include "identity/program_icon.h"

wxIcon programIcon() {
    // The executable's own icon resource, which the taskbar and the file manager show too.
    return wxIcon("MAINICON");
}
