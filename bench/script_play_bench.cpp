// The script player's own cost: a play of 20 lines (Tab[1] and Tai-ID, ten times) in the pane, at no pace,
// against pressing the same keys and typing the same text through the same page without it, each key
// waited for only until the page has handled it. Both in the same run, alternated. The difference per
// line is what playing adds: the look at where the focus is before typing, and the wait for the page to be
// quiet after it, as the automation program waits.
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
#include "core/page_keys/script_player.h"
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
constexpr int fields = 10;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void waitOrThrow(const std::function<bool()>& condition) {
    if (!waitFor(condition, 120s, 100us, iterateMainLoopOnce)) throw std::runtime_error("timed out");
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Counts what the page script tells: focus moves, so the keys alone can be waited for.
class FocusMoves : public mirunea::KeyPage::Listener {
public:
    void Heard(const mirunea::PageScriptMessage& message) override {
        if (message.kind == mirunea::PageScriptMessage::Kind::focus) ++focusMoves;
    }
    int focusMoves = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const ToolkitOnly toolkit(argc, argv);
    {
        BrowserEngine engine;
        RecordingHttpServer server;
        auto* frame =
            new wxFrame(nullptr, wxID_ANY, "script play bench", wxDefaultPosition, wxSize(640, 480));
        auto* pane = new BrowserPane(frame, engine);
        frame->Show();
        std::string fieldsPage = "<!doctype html><title>fields</title>";
        for (int field = 0; field < fields; ++field) fieldsPage += "<input> ";
        server.serve("/fields", {"text/html", fieldsPage});
        const std::string address = server.url("/fields");

        pane->LoadBypassingCaches(address);
        WebKitWebView* view = BrowserPane::Native::of(*pane).view;
        bool loaded = false;
        const auto onLoad = +[](WebKitWebView*, WebKitLoadEvent event, gpointer flag) {
            if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(flag) = true;
        };
        g_signal_connect(view, "load-changed", G_CALLBACK(onLoad), &loaded);
        // The page script goes into the pages loaded from now on.
        WebViewKeyPage page(view, *BrowserPane::Native::of(*pane).loader);
        waitOrThrow([&] { return loaded; });
        loaded = false;
        page.Load(address);
        waitOrThrow([&] { return loaded; });
        FocusMoves heard;
        page.AddListener(heard);

        std::optional<std::string> told;
        mirunea::ScriptPlayer player(
            page,
            {.showState = [](const std::string&) {},
             .endState = [] {},
             .tell = [&](const std::string& message) { told = message; },
             .askToGoOn = [](const std::string&, std::function<void(bool)> answer) { answer(true); },
             .selectLine = [](int) {}},
            mirunea::StepRunner::Pace{});
        std::string script = "Tai-Open=" + address + "\n";
        for (int field = 0; field < fields; ++field) script += "Tab[1]\nTai-ID\n";
        const std::string id = mirunea::standInFor(mirunea::AccountValue::id);

        std::vector<double> plays, keysAlone;
        for (int round = 0; round < rounds; ++round) {
            told.reset();
            auto start = Clock::now();
            player.Play(script, 1);
            waitOrThrow([&] { return told.has_value(); });
            plays.push_back(msSince(start));
            if (*told != mirunea::playFinishedMessage(1 + 2 * fields))
                throw std::runtime_error("the play went wrong: " + *told);

            loaded = false;
            start = Clock::now();
            page.Load(address);
            waitOrThrow([&] { return loaded; });
            page.WatchForPlaying(true);
            page.TakeTheKeyboard();
            for (int field = 0; field < fields; ++field) {
                const int before = heard.focusMoves;
                page.Press(mirunea::RecordedKey::tab);
                waitOrThrow([&] { return heard.focusMoves > before; });
                page.Type(id);
                bool answered = false;
                page.AskWhereTheFocusIs("", [&](mirunea::KeyPage::FocusAnswer) { answered = true; });
                waitOrThrow([&] { return answered; });
            }
            page.WatchForPlaying(false);
            keysAlone.push_back(msSince(start));
        }
        const int lines = 1 + 2 * fields;
        std::printf("%d lines, medians of %d rounds\n", lines, rounds);
        std::printf("played: %.1f ms; the same load, keys and text alone: %.1f ms (%.2f×)\n", median(plays),
                    median(keysAlone), median(plays) / median(keysAlone));
        std::printf(
            "the player's own cost: %.1f ms a line, of which the quiet wait after each Tai-ID is %lld ms\n",
            (median(plays) - median(keysAlone)) / lines,
            static_cast<long long>(mirunea::pageQuietFor.count()) * fields / lines);
        page.RemoveListener(heard);
        frame->Destroy();
    }
    return 0;
}
