#pragma once

#include <memory>

// The embedded browser engine's process-wide context. It must exist before any browser pane is built
// and outlive every pane; creating it is the first step of start-up.
class BrowserEngine {
public:
    // Throws mirunea::Exception with the engine's message when the engine cannot start.
    BrowserEngine();
    ~BrowserEngine();
    BrowserEngine(const BrowserEngine&) = delete;
    BrowserEngine& operator=(const BrowserEngine&) = delete;

    // What the engine needs before its first page but the main window's first paint does not: run once
    // the window is on screen, before the user can load anything.
    void FinishStarting();

    // The platform's parts, which only its own code sees (see Native::of in the platform's header).
    struct Native;

private:
    std::unique_ptr<Native> native_;
};
