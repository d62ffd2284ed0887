#include "shell/toolkit_language.h"

void followUserLanguageInToolkitStrings() {
    // The system's own dialogs, buttons and context menus already speak the user's language.
}
