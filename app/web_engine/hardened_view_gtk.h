#pragma once

#include <webkit2/webkit2.h>

// A web view for third-party pages, with everything a page could use against the user or the machine
// turned off: no access from local pages to other files, no full screen, no service workers, no
// permissions, no downloads, no printing, no file or colour choosers. A page's wish for a new window
// ("create", which opens none unless handled) and its script dialogs ("script-dialog") are left to the
// view's owner. Both the pane and the Tab counter's hidden view are made here, so they treat pages alike.
// Throws mirunea::Exception when the engine gives no view.
WebKitWebView* createHardenedView(WebKitWebContext* context);
