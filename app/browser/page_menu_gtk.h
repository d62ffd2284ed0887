#pragma once

#include <webkit2/webkit2.h>

// The pane's context menus speak Japanese: each of the engine's items that is kept gets its Japanese
// label (see mirunea::PageMenuItem), the others go, and the program's own items stay as they are.
void speakJapaneseInPageMenus(WebKitWebView* view);
