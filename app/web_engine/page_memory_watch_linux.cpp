#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "core/browser/page_memory_limit.h"
#include "web_engine/page_memory_watch.h"

namespace {

constexpr auto lookEvery = std::chrono::milliseconds(10);

// A small file of /proc, read in one call; empty when the process has gone. Looked at a hundred times a
// second, so without the buffering and locale work of a stream.
std::string readProcFile(pid_t process, const char* name) {
    const std::string path = "/proc/" + std::to_string(process) + "/" + name;
    std::string text;
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return text;
    char buffer[4096];
    for (ssize_t got; (got = read(file, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    close(file);
    return text;
}

// Every process started by this one or by one of its descendants, such as the engine's web processes
// inside the sandbox's own processes. The engine starts its processes from the program's main thread,
// and the sandbox from its own, so the children of each main thread are all there are.
std::vector<pid_t> descendantsOfThisProgram() {
    std::vector<pid_t> found{getpid()};
    for (size_t next = 0; next < found.size(); ++next) {
        const std::string process = std::to_string(found[next]);
        const std::string children = readProcFile(found[next], ("task/" + process + "/children").c_str());
        for (const char* at = children.c_str(); *at != '\0';) {
            char* end = nullptr;
            const long child = std::strtol(at, &end, 10);
            if (end == at) break;
            found.push_back(static_cast<pid_t>(child));
            at = end;
        }
    }
    found.erase(found.begin());
    return found;
}

std::string processName(pid_t process) {
    std::string name = readProcFile(process, "comm");
    if (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

std::uint64_t residentKiB(pid_t process) {
    // statm: the size, then the resident size, in pages.
    const std::string statm = readProcFile(process, "statm");
    const size_t resident = statm.find(' ');
    if (resident == std::string::npos) return 0;
    const std::uint64_t residentPages = std::strtoull(statm.c_str() + resident + 1, nullptr, 10);
    return residentPages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE)) / 1024;
}

}  // namespace

PageMemoryWatch::PageMemoryWatch(std::uint64_t limitMiB)
    : limitKiB_(limitMiB * 1024), thread_([this](std::stop_token stop) { Watch(stop); }) {}

void PageMemoryWatch::Watch(std::stop_token stop) {
    // Told apart from the engine's threads in a process list.
    pthread_setname_np(pthread_self(), "memory watch");
    std::unique_lock lock(mutex_);
    for (;;) {
        // Woken early only to stop.
        wake_.wait_for(lock, stop, lookEvery, [] { return false; });
        if (stop.stop_requested()) return;
        // No error may leave the thread, which would end the program; a look that fails is made again.
        try {
            EndPageProcessesPastTheLimit();
        } catch (const std::exception&) {
        }
    }
}

void PageMemoryWatch::EndPageProcessesPastTheLimit() {
    for (const pid_t process : descendantsOfThisProgram()) {
        if (!mirunea::runsPageContent(processName(process)) || residentKiB(process) <= limitKiB_) continue;
        // The engine sees its process gone as after a crash, and the view's next load starts a new one.
        if (kill(process, SIGKILL) == 0) ++ended_;
    }
}
