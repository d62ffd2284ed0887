#pragma once

#include <webkit2/webkit2.h>

#include "browser_pane.h"

struct BrowserPane::Native {
    GtkWidget* holder = nullptr;    // the pane's own widget, present from the start
    WebKitWebView* view = nullptr;  // inside the holder once the first load asked for it
};
