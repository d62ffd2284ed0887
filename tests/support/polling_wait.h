#pragma once

#include <chrono>
#include <thread>

// Polls the condition until it holds or the time is up, for tests that watch another process and need
// no toolkit loop meanwhile.
template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
