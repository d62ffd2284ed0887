#include "look/control_style.h"

void useCompactControls() {
    // The system's buttons and edit boxes are drawn for the layouts' sizes, and menus take the system's
    // menu font, as every program's do.
}
