// The Tab counter's time from the start of a count (what choosing the menu item starts) to its result,
// for targets 5, 50 and 200 Tab stops deep on a local page, against a plain load of the same page into
// the pane, measured in the same run. The difference between depths gives the cost of one Tab press.
// Then a count that first carries out the script's 10 lines before the target (Tab[1] and Tai-ID, five
// times), against a count from a fresh load to the same target, 15 stops deep: what counting from where the
// script leaves the focus costs.
// Needs an X display, e.g. Xvfb.
#include <wx/frame.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "browser/browser_pane_gtk.h"
#include "core/page_keys/tab_counter.h"
#include "page_keys/key_page_gtk.h"
#include "tests/support/main_loop_iteration_gtk.h"
#include "tests/support/recording_http_server.h"
#include "tests/support/toolkit_only.h"
#include "tests/support/toolkit_wait.h"
#include "web_engine/browser_engine.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int rounds = 5;
constexpr int depths[] = {5, 50, 200};

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The waits end the times measured, so they let the main loop run one iteration at a time (see
// iterateMainLoopOnce) and look every 100 µs; the bench cannot go on without what they wait for.
void waitOrThrow(const std::function<bool()>& condition) {
    if (!waitFor(condition, 120s, 100us, iterateMainLoopOnce)) throw std::runtime_error("timed out");
}

// depth - 1 links, then the target field.
std::string pageWithTargetAt(int depth) {
    std::string page = "<!doctype html><title>stops</title>";
    for (int link = 1; link < depth; ++link) page += "<a href='#" + std::to_string(link) + "'>link</a> ";
    return page + "<input id='target'>";
}

// depth - 1 text fields, then the target field.
std::string pageWithFieldsBefore(int depth) {
    std::string page = "<!doctype html><title>fields</title>";
    for (int field = 1; field < depth; ++field) page += "<input> ";
    return page + "<input id='target'>";
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The key the counter's page script gives the field with the id "target" in the top page.
constexpr const char* targetKey = R"(["",[["id","input","target",0]]])";

}  // namespace

int main(int argc, char** argv) {
    const ToolkitOnly toolkit(argc, argv);
    {
        BrowserEngine engine;
        RecordingHttpServer server;
        auto* frame = new wxFrame(nullptr, wxID_ANY, "tab count bench", wxDefaultPosition, wxSize(640, 480));
        auto* pane = new BrowserPane(frame, engine);
        frame->Show();
        for (int depth : depths)
            server.serve("/stops" + std::to_string(depth), {"text/html", pageWithTargetAt(depth)});

        // Opens the engine's processes before anything is timed.
        pane->LoadBypassingCaches(server.url("/stops5"));
        WebKitWebView* view = BrowserPane::Native::of(*pane).view;
        bool loaded = false;
        const auto onLoad = +[](WebKitWebView*, WebKitLoadEvent event, gpointer flag) {
            if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(flag) = true;
        };
        g_signal_connect(view, "load-changed", G_CALLBACK(onLoad), &loaded);
        waitOrThrow([&] { return loaded; });
        WebViewKeyPage page(view, *BrowserPane::Native::of(*pane).loader);
        mirunea::TabCounter counter(page);

        std::printf("%6s %12s %12s %8s\n", "depth", "load ms", "count ms", "ratio");
        std::vector<double> countMedians;
        for (int depth : depths) {
            const std::string address = server.url("/stops" + std::to_string(depth));
            std::vector<double> loads, counts;
            for (int round = 0; round < rounds; ++round) {
                loaded = false;
                auto start = Clock::now();
                pane->LoadBypassingCaches(address);
                waitOrThrow([&] { return loaded; });
                loads.push_back(msSince(start));

                std::optional<mirunea::TabCounter::Result> result;
                start = Clock::now();
                counter.Count(address, targetKey, {},
                              [&](mirunea::TabCounter::Result counted) { result = std::move(counted); });
                waitOrThrow([&] { return result.has_value(); });
                counts.push_back(msSince(start));
                if (result->outcome.end != mirunea::TabCountEnd::reached || result->outcome.presses != depth)
                    throw std::runtime_error("the count did not reach the target at " +
                                             std::to_string(depth));
            }
            countMedians.push_back(median(counts));
            std::printf("%6d %12.1f %12.1f %7.2f×\n", depth, median(loads), median(counts),
                        median(counts) / median(loads));
        }
        // Each count presses its way to the target twice (see mirunea::TabCounter).
        const double perPress =
            (countMedians.back() - countMedians.front()) / (2.0 * (depths[2] - depths[0]));
        std::printf("\nmedians of %d rounds; one Tab press and the look at where the focus went: %.2f ms\n",
                    rounds, perPress);

        // Ten lines leave the focus on the fifth field, ten stops before the target.
        constexpr int linesBefore = 10;
        const std::string address = server.url("/fields15");
        server.serve("/fields15", {"text/html", pageWithFieldsBefore(15)});
        std::string script = "Tai-Open=" + address + "\n";
        for (int line = 0; line < linesBefore / 2; ++line) script += "Tab[1]\nTai-ID\n";
        std::vector<double> fresh, afterLines;
        for (int round = 0; round < rounds; ++round) {
            for (const bool fromTheScript : {false, true}) {
                std::optional<mirunea::TabCounter::Result> result;
                const auto start = Clock::now();
                counter.Count(address, targetKey,
                              fromTheScript ? mirunea::countPlanFor(script, address) : mirunea::CountPlan{},
                              [&](mirunea::TabCounter::Result counted) { result = std::move(counted); });
                waitOrThrow([&] { return result.has_value(); });
                (fromTheScript ? afterLines : fresh).push_back(msSince(start));
                if (result->outcome.end != mirunea::TabCountEnd::reached ||
                    result->outcome.presses != (fromTheScript ? 15 - linesBefore / 2 : 15))
                    throw std::runtime_error("the count did not reach the target");
            }
        }
        std::printf(
            "\na count from a fresh load, 15 presses: %.1f ms; after %d lines of the script, 10 presses: "
            "%.1f ms (%.2f×)\n",
            median(fresh), linesBefore, median(afterLines), median(afterLines) / median(fresh));
        frame->Destroy();
    }
    return 0;
}
