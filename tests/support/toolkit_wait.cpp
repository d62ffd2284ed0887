/*
 * Polls a condition between rounds of event handling; pumpEvents is the same loop with a condition
 * that never holds, so it runs until the deadline.
 */
#include "tests/support/toolkit_wait.h"

#include <wx/app.h>

#include <thread>

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        wxYield();
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

void pumpEvents(std::chrono::milliseconds duration) {
    waitFor([] { return false; }, duration);
}
