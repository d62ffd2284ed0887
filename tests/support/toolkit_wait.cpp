/*
 * Waits by polling a condition and running an event pump between looks, all on the calling thread.
 */
#include "tests/support/toolkit_wait.h"

#include <wx/app.h>

#include <thread>

void yieldToToolkit() {
    wxYield();
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
             std::chrono::microseconds step, EventPump pump) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        pump();
        std::this_thread::sleep_for(step);
    }
    return true;
}

void pumpEvents(std::chrono::milliseconds duration, std::chrono::microseconds step, EventPump pump) {
    // The condition never holds, so waitFor pumps until the time is up.
    waitFor([] { return false; }, duration, step, pump);
}
