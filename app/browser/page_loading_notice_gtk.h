#pragma once

#include <webkit2/webkit2.h>

#include "browser/page_message_bar_gtk.h"

// Shows in the bar that a page is loading once its load has taken longer than a moment, so that a page
// that answers slowly does not leave the pane looking as if nothing happened; its button or Esc (in the
// page or the bar) stops the load.
class PageLoadingNotice {
public:
    PageLoadingNotice(WebKitWebView* view, PageMessageBar& bar);
    ~PageLoadingNotice();
    PageLoadingNotice(const PageLoadingNotice&) = delete;
    PageLoadingNotice& operator=(const PageLoadingNotice&) = delete;

private:
    static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static gboolean OnStillLoading(gpointer self);
    static gboolean OnKey(GtkWidget*, GdkEventKey* key, gpointer self);
    void Stop();
    void End();

    WebKitWebView* view_;
    PageMessageBar& bar_;
    guint delay_ = 0;
};
