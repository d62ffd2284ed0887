#include "browser/load_failure_pages_gtk.h"

#include <optional>

#include "core/browser/load_failure.h"
#include "shell/guarded_callback.h"

namespace {

// After the engine has dropped the main page, a load that replaces it, or the failure of the load, comes
// within moments; when neither has come by then, neither will.
constexpr guint silentAfterMs = 200;

void showFailurePage(WebKitWebView* view, mirunea::LoadFailure failure, const char* address,
                     const char* engineMessage) {
    const std::string page = mirunea::loadFailurePage(failure, address != nullptr ? address : "",
                                                      engineMessage != nullptr ? engineMessage : "");
    webkit_web_view_load_alternate_html(view, page.c_str(), address, nullptr);
}

bool atRestrictedPort(const std::string& address) {
    GUri* parsed = g_uri_parse(address.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (parsed == nullptr) return false;
    const bool restricted = mirunea::isRestrictedPort(g_uri_get_scheme(parsed), g_uri_get_port(parsed));
    g_uri_unref(parsed);
    return restricted;
}

}  // namespace

LoadFailurePages::LoadFailurePages(WebKitWebView* view, const PageMemoryWatch& memoryWatch)
    : view_(view), memoryWatch_(memoryWatch), endedForMemorySeen_(memoryWatch.EndedSoFar()) {
    g_signal_connect(view, "load-failed", G_CALLBACK(guarded<&LoadFailurePages::OnLoadFailed>), this);
    g_signal_connect(view, "load-failed-with-tls-errors",
                     G_CALLBACK(guarded<&LoadFailurePages::OnCertificateRefused>), this);
    g_signal_connect(view, "load-changed", G_CALLBACK(guarded<&LoadFailurePages::OnLoadChanged>), this);
    g_signal_connect(view, "resource-load-started",
                     G_CALLBACK(guarded<&LoadFailurePages::OnResourceLoadStarted>), this);
    g_signal_connect(view, "web-process-terminated",
                     G_CALLBACK(guarded<&LoadFailurePages::OnPageProcessEnded>), this);
}

LoadFailurePages::~LoadFailurePages() {
    StopWaitingForTheLoad();
    WatchMainResource(nullptr);
    g_signal_handlers_disconnect_by_data(view_, this);
}

gboolean LoadFailurePages::OnLoadFailed(WebKitWebView* view, WebKitLoadEvent, gchar* address, GError* error,
                                        gpointer self) {
    static_cast<LoadFailurePages*>(self)->StopWaitingForTheLoad();
    const std::optional<mirunea::LoadFailure> failure =
        mirunea::loadFailureOf(g_quark_to_string(error->domain), error->code);
    if (!failure) return FALSE;
    showFailurePage(view, *failure, address, error->message);
    return TRUE;
}

gboolean LoadFailurePages::OnCertificateRefused(WebKitWebView* view, gchar* address, GTlsCertificate*,
                                                GTlsCertificateFlags, gpointer) {
    showFailurePage(view, mirunea::LoadFailure::UntrustedCertificate, address, nullptr);
    return TRUE;
}

// The engine puts a blank page in place of an address at a port it never connects to, and says nothing.
void LoadFailurePages::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto* pages = static_cast<LoadFailurePages*>(self);
    pages->StopWaitingForTheLoad();
    const char* address = webkit_web_view_get_uri(view);
    if (event == WEBKIT_LOAD_STARTED) pages->startedAddress_ = address != nullptr ? address : "";
    if (event == WEBKIT_LOAD_COMMITTED && g_strcmp0(address, "about:blank") == 0 &&
        atRestrictedPort(pages->startedAddress_))
        showFailurePage(view, mirunea::LoadFailure::RestrictedPort, pages->startedAddress_.c_str(), nullptr);
}

void LoadFailurePages::OnResourceLoadStarted(WebKitWebView* view, WebKitWebResource* resource,
                                             WebKitURIRequest*, gpointer self) {
    if (resource == webkit_web_view_get_main_resource(view))
        static_cast<LoadFailurePages*>(self)->WatchMainResource(resource);
}

void LoadFailurePages::WatchMainResource(WebKitWebResource* resource) {
    if (mainResource_ != nullptr) {
        g_signal_handlers_disconnect_by_data(mainResource_, this);
        g_object_unref(mainResource_);
    }
    mainResource_ = resource != nullptr ? WEBKIT_WEB_RESOURCE(g_object_ref(resource)) : nullptr;
    if (mainResource_ != nullptr)
        g_signal_connect(mainResource_, "failed",
                         G_CALLBACK(guarded<&LoadFailurePages::OnMainResourceFailed>), this);
}

// A failure the engine reports for the whole load comes as such; only a dropped page whose load then
// neither fails nor goes on is shown from here.
void LoadFailurePages::OnMainResourceFailed(WebKitWebResource* resource, GError*, gpointer self) {
    auto* pages = static_cast<LoadFailurePages*>(self);
    pages->StopWaitingForTheLoad();
    pages->droppedAddress_ = webkit_web_resource_get_uri(resource);
    pages->silenceCheck_ =
        g_timeout_add(silentAfterMs, guarded<&LoadFailurePages::OnDroppedPageLeftSilent>, self);
}

gboolean LoadFailurePages::OnDroppedPageLeftSilent(gpointer self) {
    auto* pages = static_cast<LoadFailurePages*>(self);
    pages->silenceCheck_ = 0;
    // The engine leaves the view with no address and no load; another load under way is left alone.
    const char* shown = webkit_web_view_get_uri(pages->view_);
    const bool nothingElse = shown == nullptr || *shown == '\0' || pages->droppedAddress_ == shown;
    if (!webkit_web_view_is_loading(pages->view_) && nothingElse)
        showFailurePage(pages->view_, mirunea::LoadFailure::AddressNotAllowed, pages->droppedAddress_.c_str(),
                        nullptr);
    return G_SOURCE_REMOVE;
}

// Without a word the pane would only go blank. The program's own watch ends a process as a crash would,
// so a crash right after the watch ended a process is put down to the memory the page took.
void LoadFailurePages::OnPageProcessEnded(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                          gpointer self) {
    auto* pages = static_cast<LoadFailurePages*>(self);
    const unsigned endedForMemory = pages->memoryWatch_.EndedSoFar();
    const bool watchEndedOne = endedForMemory != pages->endedForMemorySeen_;
    pages->endedForMemorySeen_ = endedForMemory;
    // The program's own ending of a process (a hung page's, the pane's own at the end) is no failure. The
    // engine ends the process of a page it dropped (after a redirect to a file: address), which the check
    // for a dropped page tells.
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API || pages->silenceCheck_ != 0) return;
    const bool tookTooMuch = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT || watchEndedOne;
    showFailurePage(view, tookTooMuch ? mirunea::LoadFailure::TooMuchMemory : mirunea::LoadFailure::PageEnded,
                    webkit_web_view_get_uri(view), nullptr);
}

void LoadFailurePages::StopWaitingForTheLoad() {
    if (silenceCheck_ != 0) g_source_remove(silenceCheck_);
    silenceCheck_ = 0;
}
