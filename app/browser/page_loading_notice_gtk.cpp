/*
 * Times each load of the view with a one-shot timer and, if the load is still running when the
 * timer fires, shows a notice in the bar with a way to stop it. End takes back both timer and
 * notice, whichever is there, and runs when a load starts or finishes, on Stop and on destruction.
 * The timer's id in delay_ is nonzero only while it is pending.
 */
#include "browser/page_loading_notice_gtk.h"

#include <string>

#include "core/browser/page_loading.h"
#include "shell/guarded_callback.h"

PageLoadingNotice::PageLoadingNotice(WebKitWebView* view, PageMessageBar& bar) : view_(view), bar_(bar) {
    g_signal_connect(view, "load-changed", G_CALLBACK(guarded<&PageLoadingNotice::OnLoadChanged>), this);
    g_signal_connect(view, "key-press-event", G_CALLBACK(guardedAsHandled<&PageLoadingNotice::OnKey>), this);
}

PageLoadingNotice::~PageLoadingNotice() {
    g_signal_handlers_disconnect_by_data(view_, this);
    // The bar's stop callback points at this object, so it must be dropped here, while the bar
    // still exists.
    End();
}

void PageLoadingNotice::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    auto* notice = static_cast<PageLoadingNotice*>(self);
    if (event == WEBKIT_LOAD_STARTED) {
        // A load can start before the last one finished; without this the earlier timer's id would
        // be lost.
        notice->End();
        notice->delay_ = g_timeout_add(static_cast<guint>(mirunea::loadingNoticeDelay.count()),
                                       guarded<&PageLoadingNotice::OnStillLoading>, self);
    } else if (event == WEBKIT_LOAD_FINISHED) {
        notice->End();
    }
}

gboolean PageLoadingNotice::OnStillLoading(gpointer self) {
    auto* notice = static_cast<PageLoadingNotice*>(self);
    // Returning G_SOURCE_REMOVE ends this source, so its id is cleared for End not to remove it
    // again.
    notice->delay_ = 0;
    if (webkit_web_view_is_loading(notice->view_)) {
        const char* address = webkit_web_view_get_uri(notice->view_);
        notice->bar_.ShowLoading(mirunea::pageLoadingText(address != nullptr ? address : ""),
                                 [notice] { notice->Stop(); });
    }
    return G_SOURCE_REMOVE;
}

// Esc in the page stops a load that is shown as slow; at other times the key is the page's.
gboolean PageLoadingNotice::OnKey(GtkWidget*, GdkEventKey* key, gpointer self) {
    auto* notice = static_cast<PageLoadingNotice*>(self);
    if (key->keyval != GDK_KEY_Escape || !notice->bar_.ShowingLoading()) return FALSE;
    notice->Stop();
    return TRUE;
}

void PageLoadingNotice::Stop() {
    // Copied before the stop, since the view owns the string and may change its address.
    const char* address = webkit_web_view_get_uri(view_);
    const std::string stopped = address != nullptr ? address : "";
    End();
    webkit_web_view_stop_loading(view_);
    bar_.Add(mirunea::loadingStoppedText(stopped));
}

void PageLoadingNotice::End() {
    if (delay_ != 0) g_source_remove(delay_);
    delay_ = 0;
    bar_.EndLoading();
}
