// Time from a click on "ＵＲＬ読込" to the first request at the server, when the pane shows a page whose
// script never ends, against a load into a fresh pane (which also starts the engine's web process) and,
// for reference, a load after an ordinary page; all measured in the same run, round by round. Needs an X
// display, e.g. Xvfb.
#include <wx/button.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "shell/main_window.h"
#include "tests/support/recording_http_server.h"
#include "tests/support/toolkit_only.h"
#include "tests/support/toolkit_wait.h"
#include "web_engine/browser_engine.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int rounds = 10;
constexpr double targetRatio = 2.0;

// The waits look every millisecond: the engine's messages wait while the bench sleeps, and the times
// measured are milliseconds.
constexpr std::chrono::microseconds pollStep = 1ms;
constexpr std::chrono::milliseconds patience = 30s;

class Bench {
public:
    Bench() {
        server_.serve("/page", {"text/html", "<title>page</title>"});
        server_.serve("/hang", {"text/html",
                                "<title>hung</title><script>setTimeout(() => { for (;;) {} }, 0)</script>"});
        server_.serve("/target", {"text/html", "<title>target</title>"});
    }

    // Milliseconds from the click to the server's receipt of the request.
    double clickToRequest(TForm1& form, const std::string& tag) {
        const std::string target = "/target?" + tag;
        dynamic_cast<wxTextCtrl*>(form.FindWindow("Edit1"))->SetValue(server_.url(target));
        auto* button = dynamic_cast<wxButton*>(form.FindWindow("Button4"));
        wxCommandEvent clicked(wxEVT_BUTTON, button->GetId());
        clicked.SetEventObject(button);
        const auto clickedAt = Clock::now();
        button->ProcessWindowEvent(clicked);
        if (!waitFor([&] { return server_.requests().size() > 0 && received(target); }, patience, pollStep))
            throw std::runtime_error("no request for " + target);
        const double ms = std::chrono::duration<double, std::milli>(receivedAt(target) - clickedAt).count();
        pumpEvents(300ms, pollStep);
        return ms;
    }

    void show(TForm1& form, const std::string& path, const std::string& tag) {
        const std::string target = path + "?" + tag;
        dynamic_cast<wxTextCtrl*>(form.FindWindow("Edit1"))->SetValue(server_.url(target));
        auto* button = dynamic_cast<wxButton*>(form.FindWindow("Button4"));
        wxCommandEvent clicked(wxEVT_BUTTON, button->GetId());
        clicked.SetEventObject(button);
        button->ProcessWindowEvent(clicked);
        if (!waitFor([&] { return received(target); }, patience, pollStep))
            throw std::runtime_error("no request for " + target);
        // Time for the page to be shown and, for the hung page, for its script to start.
        pumpEvents(500ms, pollStep);
    }

private:
    bool received(const std::string& target) const {
        const auto all = server_.requests();
        return std::any_of(all.begin(), all.end(),
                           [&](const auto& request) { return request.target == target; });
    }
    Clock::time_point receivedAt(const std::string& target) const {
        for (const auto& request : server_.requests()) {
            if (request.target == target) return request.received;
        }
        return {};
    }

    RecordingHttpServer server_;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const ToolkitOnly toolkit(argc, argv);
    {
        BrowserEngine engine;
        Bench bench;
        std::vector<double> fresh, afterPage, afterHung;
        for (int round = 0; round <= rounds; ++round) {
            auto* form = new TForm1(engine);
            form->Show();
            pumpEvents(300ms, pollStep);
            const std::string tag = std::to_string(round);
            const double freshMs = bench.clickToRequest(*form, "fresh-" + tag);
            bench.show(*form, "/page", tag);
            const double afterPageMs = bench.clickToRequest(*form, "after-page-" + tag);
            bench.show(*form, "/hang", tag);
            const double afterHungMs = bench.clickToRequest(*form, "after-hung-" + tag);
            form->Destroy();
            pumpEvents(300ms, pollStep);
            // The first round fills the caches of the file system and the engine and is not counted.
            if (round == 0) continue;
            fresh.push_back(freshMs);
            afterPage.push_back(afterPageMs);
            afterHung.push_back(afterHungMs);
            std::printf(
                "round %2d   fresh pane %7.1f ms   after a page %7.1f ms   after a hung page %7.1f ms\n",
                round, freshMs, afterPageMs, afterHungMs);
        }
        const double ratio = median(afterHung) / median(fresh);
        std::printf("\nmedians of %d rounds, click on ＵＲＬ読込 to the first request at the server\n",
                    rounds);
        std::printf("into a fresh pane:      %7.1f ms\n", median(fresh));
        std::printf("after an ordinary page: %7.1f ms\n", median(afterPage));
        std::printf("after a hung page:      %7.1f ms   ratio to a fresh pane %.2f×  (target ≤ %.1f×: %s)\n",
                    median(afterHung), ratio, targetRatio, ratio <= targetRatio ? "met" : "NOT met");
    }
    return 0;
}
