#include "browser_engine_gtk.h"

#include "mirunea/exceptions.h"

BrowserEngine::BrowserEngine() : native_(std::make_unique<Native>()) {
    // Ephemeral: the pane shows third-party pages, and nothing of them may be kept on disk.
    native_->context = webkit_web_context_new_ephemeral();
    if (native_->context == nullptr) throw mirunea::Exception("ブラウザエンジンを開始できません");
    webkit_web_context_set_cache_model(native_->context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
}

BrowserEngine::~BrowserEngine() { g_object_unref(native_->context); }
