/*
 * Keeps the engine's WebKit context and its scratch folder together; both start absent.
 */
#pragma once

#include <webkit2/webkit2.h>

#include <optional>

#include "browser/browser_engine.h"
#include "browser/engine_scratch_folder.h"

struct BrowserEngine::Native {
    std::optional<EngineScratchFolder> scratch;
    WebKitWebContext* context = nullptr;
};
