#include "web_engine/browser_engine_gtk.h"

#include <unistd.h>

#include "core/browser/page_memory_limit.h"
#include "core/errors/exceptions.h"
#include "shell/guarded_callback.h"

namespace {

// Pages never get to put files on the machine: a download is stopped before it has a destination.
void cancelDownload(WebKitWebContext*, WebKitDownload* download, gpointer) {
    webkit_download_cancel(download);
}

std::uint64_t physicalMemoryMiB() {
    return static_cast<std::uint64_t>(sysconf(_SC_PHYS_PAGES)) *
           static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

// The engine ends a web process whose page takes more than its share of the machine; the next load starts
// a fresh process. Well before that it asks the page to free memory. It looks once a second, so a page
// that takes memory fast is stopped by the program's own watch instead.
WebKitMemoryPressureSettings* pageMemoryPressureSettings(std::uint64_t limitMiB) {
    WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(settings, static_cast<guint>(limitMiB));
    webkit_memory_pressure_settings_set_kill_threshold(settings, 1.0);
    webkit_memory_pressure_settings_set_poll_interval(settings, 1.0);
    return settings;
}

WebKitWebContext* newEphemeralContext(std::uint64_t pageMemoryLimitMiB) {
    WebKitWebsiteDataManager* dataManager = webkit_website_data_manager_new_ephemeral();
    WebKitMemoryPressureSettings* memorySettings = pageMemoryPressureSettings(pageMemoryLimitMiB);
    auto* context = static_cast<WebKitWebContext*>(
        g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", dataManager, "memory-pressure-settings",
                     memorySettings, nullptr));
    webkit_memory_pressure_settings_free(memorySettings);
    g_object_unref(dataManager);
    return context;
}

}  // namespace

BrowserEngine::BrowserEngine() : native_(std::make_unique<Native>()) {
    native_->scratch.emplace();
    native_->pageMemoryLimitMiB = mirunea::pageMemoryLimitMiB(physicalMemoryMiB());
    // Ephemeral: the pane shows third-party pages, and nothing of them may be kept on disk.
    native_->context = newEphemeralContext(native_->pageMemoryLimitMiB);
    if (native_->context == nullptr) throw mirunea::Exception("ブラウザエンジンを開始できません");
    // Also turns off the memory and network caches, so every load reaches the server.
    webkit_web_context_set_cache_model(native_->context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    webkit_web_context_add_path_to_sandbox(native_->context, native_->scratch->path().c_str(), FALSE);
    webkit_website_data_manager_set_tls_errors_policy(
        webkit_web_context_get_website_data_manager(native_->context), WEBKIT_TLS_ERRORS_POLICY_FAIL);
    webkit_web_context_set_spell_checking_enabled(native_->context, FALSE);
    g_signal_connect(native_->context, "download-started", G_CALLBACK(guarded<cancelDownload>), nullptr);
}

void BrowserEngine::FinishStarting() {
    // Each starts a process or reads a folder, which would slow the main window's first showing.
    if (!native_->settledByFirstView) native_->sandboxTrial.emplace();
    EngineScratchFolder::RemoveThoseOfEndedPrograms();
}

WebKitWebContext* contextForNewWebView(BrowserEngine::Native& engine) {
    if (!engine.settledByFirstView) {
        // A view made before start-up has finished, as in tests, waits for its own trial.
        if (!engine.sandboxTrial) engine.sandboxTrial.emplace();
        const bool sandboxed = engine.sandboxTrial->SandboxCanStart();
        engine.sandboxTrial.reset();
        webkit_web_context_set_sandbox_enabled(engine.context, sandboxed);
        if (!sandboxed) g_message("web process sandbox unavailable here; pages run without it");
        engine.memoryWatch.emplace(engine.pageMemoryLimitMiB);
        engine.settledByFirstView = true;
    }
    return engine.context;
}

BrowserEngine::~BrowserEngine() {
    g_object_unref(native_->context);
}
