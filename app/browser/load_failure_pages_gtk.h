#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "web_engine/page_memory_watch.h"

// Shows a page of the program's own, in Japanese, for every load of the view that fails (see
// mirunea::loadFailurePage), so that the pane is never left blank nor speaks the engine's English. That
// covers what the engine reports as a failure, and two cases where it says nothing: an address at a port
// the engine never connects to, which it replaces by a blank page, and a main page the engine drops
// on its way (as it does after a redirect to a file: address), which would leave the pane blank. A page
// whose process ends, by its memory or a crash, is told of in the same way.
class LoadFailurePages {
public:
    LoadFailurePages(WebKitWebView* view, const PageMemoryWatch& memoryWatch);
    ~LoadFailurePages();
    LoadFailurePages(const LoadFailurePages&) = delete;
    LoadFailurePages& operator=(const LoadFailurePages&) = delete;

private:
    static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* address, GError* error,
                                 gpointer self);
    static gboolean OnCertificateRefused(WebKitWebView*, gchar* address, GTlsCertificate*,
                                         GTlsCertificateFlags, gpointer self);
    static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent, gpointer self);
    static void OnResourceLoadStarted(WebKitWebView*, WebKitWebResource* resource, WebKitURIRequest*,
                                      gpointer self);
    static void OnMainResourceFailed(WebKitWebResource* resource, GError* error, gpointer self);
    static gboolean OnDroppedPageLeftSilent(gpointer self);
    static void OnPageProcessEnded(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                   gpointer self);

    void WatchMainResource(WebKitWebResource* resource);
    void StopWaitingForTheLoad();

    WebKitWebView* view_;
    const PageMemoryWatch& memoryWatch_;
    unsigned endedForMemorySeen_;  // the watch's count when this view's process last ended
    std::string startedAddress_;   // of the load under way
    WebKitWebResource* mainResource_ = nullptr;
    // A main page the engine dropped, and the wait for the engine to say more of its load.
    std::string droppedAddress_;
    guint silenceCheck_ = 0;
};
