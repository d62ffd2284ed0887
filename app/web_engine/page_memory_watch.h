#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// Holds every page process of the engine to the page memory limit (see mirunea::pageMemoryLimitMiB),
// however fast the page takes memory. The engine's own monitor looks once a second and asks a page to
// free memory well before the limit; in that second a page can take gigabytes. So a thread of its own
// looks at the resident size of every page process every 10 ms, also while the program's own thread is
// busy, and ends one that has passed the limit at once.
class PageMemoryWatch {
public:
    // Starts the thread; it stops with the object.
    explicit PageMemoryWatch(std::uint64_t limitMiB);
    PageMemoryWatch(const PageMemoryWatch&) = delete;
    PageMemoryWatch& operator=(const PageMemoryWatch&) = delete;

    // How many page processes it has ended, so that a view whose process went can tell the user why.
    unsigned EndedSoFar() const { return ended_.load(); }

private:
    void Watch(std::stop_token stop);
    void EndPageProcessesPastTheLimit();

    const std::uint64_t limitKiB_;
    std::atomic<unsigned> ended_{0};
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::jthread thread_;  // last: it uses everything above
};
