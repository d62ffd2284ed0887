#pragma once

#include <webkit2/webkit2.h>

#include <memory>

#include "browser/browser_pane.h"
#include "browser/load_failure_pages_gtk.h"
#include "browser/page_loader_gtk.h"
#include "browser/page_loading_notice_gtk.h"
#include "browser/page_message_bar_gtk.h"
#include "page_keys/page_keys_menu_gtk.h"

struct BrowserPane::Native {
    static Native& of(const BrowserPane& pane) { return *pane.native_; }

    GtkWidget* holder = nullptr;    // the pane's own widget, present from the start
    WebKitWebView* view = nullptr;  // inside the holder once the first load asked for it
    std::unique_ptr<PageLoader> loader;
    std::unique_ptr<LoadFailurePages> failurePages;
    PageMessageBar messageBar;                         // below the view
    std::unique_ptr<PageLoadingNotice> loadingNotice;  // in the bar, with the view
    std::unique_ptr<PageKeysMenu> pageKeysMenu;        // with the view, when the window offers the counter
};
