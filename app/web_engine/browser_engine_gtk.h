#pragma once

#include <webkit2/webkit2.h>

#include <cstdint>
#include <optional>

#include "web_engine/browser_engine.h"
#include "web_engine/engine_scratch_folder.h"
#include "web_engine/page_memory_watch.h"
#include "web_engine/web_process_sandbox.h"

struct BrowserEngine::Native {
    static Native& of(const BrowserEngine& engine) { return *engine.native_; }

    std::optional<EngineScratchFolder> scratch;
    WebKitWebContext* context = nullptr;
    std::uint64_t pageMemoryLimitMiB = 0;
    // Watches the page processes, from the first web view on, which starts the first of them.
    std::optional<PageMemoryWatch> memoryWatch;
    // Runs from the end of start-up until the first web view needs its answer, so that nobody waits for
    // it before then; ended unasked with the engine.
    std::optional<WebProcessSandboxTrial> sandboxTrial;
    // Set by the first web view, once the sandbox is decided and the watch runs.
    bool settledByFirstView = false;
};

// The engine's context, for a new web view. The first call decides whether web processes run in the
// sandbox, which the engine allows only before its first web process; that starts with the first view.
WebKitWebContext* contextForNewWebView(BrowserEngine::Native& engine);
