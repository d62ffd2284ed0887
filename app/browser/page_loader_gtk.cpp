#include "browser/page_loader_gtk.h"

#include "shell/guarded_callback.h"

namespace {

WebKitURIRequest* requestBypassingCaches(const std::string& address) {
    WebKitURIRequest* request = webkit_uri_request_new(address.c_str());
    // The engine keeps no cache of its own (see BrowserEngine); these tell proxies on the way not to
    // answer from theirs either. Only HTTP requests have headers.
    if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request)) {
        soup_message_headers_replace(headers, "Cache-Control", "no-cache");
        soup_message_headers_replace(headers, "Pragma", "no-cache");
    }
    return request;
}

// A world of the program's own, so that nothing the page has defined can answer in its place.
constexpr const char* checkWorld = "mirunea-responsiveness";

}  // namespace

PageLoader::PageLoader(WebKitWebView* view, std::function<bool()> cancelWaitingQuestion)
    : view_(view), cancelWaitingQuestion_(std::move(cancelWaitingQuestion)) {}

PageLoader::~PageLoader() {
    if (pendingCheck_ != nullptr) {
        g_cancellable_cancel(pendingCheck_);
        g_object_unref(pendingCheck_);
    }
    if (answerDeadline_ != 0) g_source_remove(answerDeadline_);
}

void PageLoader::Load(const std::string& address) {
    waitingAddress_ = address;
    if (pendingCheck_ != nullptr) return;
    // No page yet: no process that could hang.
    if (webkit_web_view_get_uri(view_) == nullptr) {
        LoadWaitingAddress();
        return;
    }
    if (!webkit_web_view_get_is_web_process_responsive(view_)) {
        webkit_web_view_terminate_web_process(view_);
        LoadWaitingAddress();
        return;
    }
    pendingCheck_ = g_cancellable_new();
    questionCancelled_ = false;
    webkit_web_view_evaluate_javascript(view_, "0", -1, checkWorld, nullptr, pendingCheck_,
                                        guarded<&PageLoader::OnAnswer>, this);
    answerDeadline_ =
        g_timeout_add(static_cast<guint>(answerTimeout.count()), guarded<&PageLoader::OnNoAnswer>, this);
}

void PageLoader::OnAnswer(GObject* view, GAsyncResult* result, gpointer self) {
    GError* error = nullptr;
    if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error))
        g_object_unref(value);
    // Cancelled: the loader is gone, or the deadline came first and the load has gone already.
    const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    if (error != nullptr) g_error_free(error);
    if (cancelled) return;
    // Any answer, an error too, shows that the process is handling messages.
    auto* loader = static_cast<PageLoader*>(self);
    if (loader->answerDeadline_ != 0) g_source_remove(loader->answerDeadline_);
    loader->answerDeadline_ = 0;
    loader->LoadWaitingAddress();
}

gboolean PageLoader::OnNoAnswer(gpointer self) {
    auto* loader = static_cast<PageLoader*>(self);
    loader->answerDeadline_ = 0;
    if (!loader->questionCancelled_ && loader->cancelWaitingQuestion_()) {
        loader->questionCancelled_ = true;
        loader->answerDeadline_ =
            g_timeout_add(static_cast<guint>(answerTimeout.count()), guarded<&PageLoader::OnNoAnswer>, self);
        return G_SOURCE_REMOVE;
    }
    g_cancellable_cancel(loader->pendingCheck_);
    webkit_web_view_terminate_web_process(loader->view_);
    loader->LoadWaitingAddress();
    return G_SOURCE_REMOVE;
}

void PageLoader::LoadWaitingAddress() {
    if (pendingCheck_ != nullptr) {
        g_object_unref(pendingCheck_);
        pendingCheck_ = nullptr;
    }
    WebKitURIRequest* request = requestBypassingCaches(waitingAddress_);
    webkit_web_view_load_request(view_, request);
    g_object_unref(request);
}
