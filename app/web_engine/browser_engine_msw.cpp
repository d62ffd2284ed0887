#include <wx/msw/wrapwin.h>
// After the toolkit's way in to the system headers, which puts them in the order they need.
#include <objbase.h>

#include "browser/document_mode_msw.h"
#include "web_engine/browser_engine.h"

// The engine's context is COM for the user-interface thread, a single-threaded apartment.
struct BrowserEngine::Native {
    bool comInitialised = false;
};

BrowserEngine::BrowserEngine() : native_(std::make_unique<Native>()) {
    // Any success counts, S_FALSE for a thread whose COM was already started included; a failure is not
    // reported: creating the control will then fail with its own message.
    native_->comInitialised = SUCCEEDED(CoInitialize(nullptr));
    askForCurrentDocumentMode();
}

void BrowserEngine::FinishStarting() {
    // Nothing of the engine here waits for the end of start-up.
}

BrowserEngine::~BrowserEngine() {
    if (native_->comInitialised) CoUninitialize();
}
