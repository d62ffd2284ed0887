#pragma once

// The toolkit's own strings (file chooser buttons, context menus of edit boxes) follow the user's
// language. The program's texts, file contents and paths do not depend on the locale.
void followUserLanguageInToolkitStrings();
