// Start-up time to the main window on screen, and peak memory of the whole process tree once idle, of
// the program against a floor program (a bare window with an empty web view), both measured in the same
// run and alternated so that both see the same machine. Needs an X display, e.g. Xvfb.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/process_table.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int rounds = 15;
constexpr auto idleSampling = 3s;
constexpr auto showTimeout = 30s;
constexpr double target = 1.10;

struct Measurement {
    double startupMs;
    double peakRssMiB;
};

long rssKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

long treeRssKiB(pid_t root) {
    long total = 0;
    for (pid_t pid : processTree(root)) total += rssKiB(pid);
    return total;
}

// A window may go away between listing and asking about it; that is no reason to stop.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// Searches the whole tree: a window manager puts each program's window inside a frame of its own.
bool windowOfProcessIsMapped(Display* display, Window parent, Atom wmPid, pid_t pid) {
    Window root, parentOfParent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &parentOfParent, &children, &count)) return false;
    bool mapped = false;
    for (unsigned int i = 0; i < count && !mapped; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        Atom type;
        int format;
        unsigned long items, remaining;
        unsigned char* value = nullptr;
        const bool ownedByAProgram =
            XGetWindowProperty(display, children[i], wmPid, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &remaining, &value) == Success &&
            value != nullptr && items == 1;
        if (ownedByAProgram)
            mapped = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(value)) == pid;
        else
            mapped = windowOfProcessIsMapped(display, children[i], wmPid, pid);
        if (value != nullptr) XFree(value);
    }
    if (children != nullptr) XFree(children);
    return mapped;
}

bool windowOfProcessIsMapped(Display* display, pid_t pid) {
    const Atom wmPid = XInternAtom(display, "_NET_WM_PID", True);
    return wmPid != None && windowOfProcessIsMapped(display, DefaultRootWindow(display), wmPid, pid);
}

void endProcessTree(pid_t root) {
    const std::set<pid_t> tree = processTree(root);
    kill(root, SIGTERM);
    const auto deadline = Clock::now() + 5s;
    while (waitpid(root, nullptr, WNOHANG) == 0 && Clock::now() < deadline) std::this_thread::sleep_for(10ms);
    if (Clock::now() >= deadline) {
        kill(root, SIGKILL);
        waitpid(root, nullptr, 0);
    }
    // Helper processes end with their parent; any left over must not weigh on the next run.
    std::this_thread::sleep_for(200ms);
    for (pid_t pid : tree) {
        if (pid != root) kill(pid, SIGKILL);
    }
}

Measurement measure(Display* display, const char* program) {
    const auto started = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execl(program, program, nullptr);
        _exit(127);
    }
    while (!windowOfProcessIsMapped(display, child)) {
        if (Clock::now() - started > showTimeout || waitpid(child, nullptr, WNOHANG) != 0) {
            std::fprintf(stderr, "%s showed no window\n", program);
            std::exit(1);
        }
        std::this_thread::sleep_for(1ms);
    }
    const double startupMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();

    long peakKiB = 0;
    for (const auto idleEnd = Clock::now() + idleSampling; Clock::now() < idleEnd;) {
        peakKiB = std::max(peakKiB, treeRssKiB(child));
        std::this_thread::sleep_for(50ms);
    }
    endProcessTree(child);
    return {startupMs, static_cast<double>(peakKiB) / 1024.0};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(const char* what, const char* unit, const std::vector<double>& floor,
            const std::vector<double>& ours) {
    const double ratio = median(ours) / median(floor);
    std::printf("%-22s floor %8.1f %s   mirunea %8.1f %s   ratio %.3f×  (target ≤ %.2f×: %s)\n", what,
                median(floor), unit, median(ours), unit, ratio, target, ratio <= target ? "met" : "NOT met");
}

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display; run under Xvfb with DISPLAY set\n");
        return 1;
    }
    XSetErrorHandler(ignoreXError);
    // Both programs get the same fresh home and no desktop services, as on a clean machine.
    char home[] = "/tmp/mirunea-startup-bench-XXXXXX";
    if (mkdtemp(home) == nullptr) return 1;
    setenv("HOME", home, 1);
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
        unsetenv(variable);
    }
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);

    // A first run of each fills the file-system caches and is not counted.
    measure(display, FLOOR_PROGRAM);
    measure(display, MIRUNEA_PROGRAM);

    std::vector<double> floorStartup, oursStartup, floorRss, oursRss;
    for (int round = 0; round < rounds; ++round) {
        const bool floorFirst = round % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool isFloor = (turn == 0) == floorFirst;
            const Measurement m = measure(display, isFloor ? FLOOR_PROGRAM : MIRUNEA_PROGRAM);
            (isFloor ? floorStartup : oursStartup).push_back(m.startupMs);
            (isFloor ? floorRss : oursRss).push_back(m.peakRssMiB);
            std::printf("round %d %-8s start-up %7.1f ms   peak RSS %7.1f MiB\n", round + 1,
                        isFloor ? "floor" : "mirunea", m.startupMs, m.peakRssMiB);
        }
    }
    std::printf("\nmedians of %d runs each\n", rounds);
    report("start-up to shown", "ms ", floorStartup, oursStartup);
    report("peak RSS at idle", "MiB", floorRss, oursRss);

    std::filesystem::remove_all(home);
    XCloseDisplay(display);
    return 0;
}
