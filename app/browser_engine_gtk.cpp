#include "browser_engine_gtk.h"

#include "mirunea/exceptions.h"
#include "web_process_sandbox.h"

namespace {

// Pages never get to put files on the machine: a download is stopped before it has a destination.
void cancelDownload(WebKitWebContext*, WebKitDownload* download, gpointer) {
    webkit_download_cancel(download);
}

void useProcessSandboxWherePossible(WebKitWebContext* context, WebProcessSandboxTrial& trial) {
    const bool sandboxed = trial.SandboxCanStart();
    // Must come before the first web process, which starts with the first page.
    webkit_web_context_set_sandbox_enabled(context, sandboxed);
    if (!sandboxed) g_message("web process sandbox unavailable here; pages run without it");
}

}  // namespace

BrowserEngine::BrowserEngine() : native_(std::make_unique<Native>()) {
    // Started first, so that the trial runs while the engine starts.
    WebProcessSandboxTrial sandboxTrial;
    // Ephemeral: the pane shows third-party pages, and nothing of them may be kept on disk.
    native_->context = webkit_web_context_new_ephemeral();
    if (native_->context == nullptr) throw mirunea::Exception("ブラウザエンジンを開始できません");
    // Also turns off the memory and network caches, so every load reaches the server.
    webkit_web_context_set_cache_model(native_->context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    useProcessSandboxWherePossible(native_->context, sandboxTrial);
    webkit_website_data_manager_set_tls_errors_policy(
        webkit_web_context_get_website_data_manager(native_->context), WEBKIT_TLS_ERRORS_POLICY_FAIL);
    webkit_web_context_set_spell_checking_enabled(native_->context, FALSE);
    g_signal_connect(native_->context, "download-started", G_CALLBACK(cancelDownload), nullptr);
}

BrowserEngine::~BrowserEngine() {
    g_object_unref(native_->context);
}
