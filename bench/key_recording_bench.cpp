// What record mode costs the user typing in the page: the time from a real Tab key press (through the X
// server) to the page's focus change, in the pane with the counter's script world installed, with
// recording off and then on, in alternating rounds of the same run. Recording on hears every key and
// focus change and redraws the running count's marks after each Tab.
// Needs an X display, e.g. Xvfb.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <wx/frame.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "browser/browser_pane_gtk.h"
#include "core/page_keys/key_recorder.h"
#include "page_keys/key_page_gtk.h"
#include "tests/support/keyboard_focus.h"
#include "tests/support/main_loop_iteration_gtk.h"
#include "tests/support/recording_http_server.h"
#include "tests/support/toolkit_only.h"
#include "tests/support/toolkit_wait.h"
#include "web_engine/browser_engine.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int rounds = 10;
// A long run of Tabs: the marks of a run grow with it.
constexpr int pressesPerRound = 40;

// How fast the Tabs come: as a quick typist presses them, and as fast as the page takes them (a held key
// repeats at about 30 a second, slower than that).
struct Pace {
    const char* name;
    std::chrono::milliseconds pressEvery;
};
constexpr Pace paces[] = {{"typing, a press every 120 ms", 120ms}, {"back to back", 0ms}};

// The waits and pauses let the main loop run one iteration at a time (see iterateMainLoopOnce). The waits
// look every 50 µs, since the latencies they end are a few milliseconds; the bench cannot go on without
// what they wait for.
void waitOrThrow(const char* what, const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = 60s) {
    if (!waitFor(condition, timeout, 50us, iterateMainLoopOnce))
        throw std::runtime_error(std::string("timed out waiting for ") + what);
}

void pauseFor(std::chrono::milliseconds duration) {
    pumpEvents(duration, 1ms, iterateMainLoopOnce);
}

std::string pageOfFields() {
    std::string page = "<!doctype html><title>fields</title>";
    for (int field = 0; field < pressesPerRound + 10; ++field) page += "<input> ";
    return page;
}

// A Tab press and release through the display's test extension, as the keyboard gives them.
void pressTab(Display* display) {
    const KeyCode tab = XKeysymToKeycode(display, XK_Tab);
    XTestFakeKeyEvent(display, tab, True, CurrentTime);
    XTestFakeKeyEvent(display, tab, False, CurrentTime);
    XFlush(display);
}

// The page's own report of each focus change, in the page's world, the same with recording on or off.
class FocusChanges {
public:
    explicit FocusChanges(WebKitWebView* view) : manager_(webkit_web_view_get_user_content_manager(view)) {
        WebKitUserScript* script = webkit_user_script_new(
            "addEventListener('focusin', () => webkit.messageHandlers.benchFocus.postMessage(0), true);",
            WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr,
            nullptr);
        webkit_user_content_manager_add_script(manager_, script);
        webkit_user_script_unref(script);
        g_signal_connect(manager_, "script-message-received::benchFocus", G_CALLBACK(&FocusChanges::OnChange),
                         this);
        webkit_user_content_manager_register_script_message_handler(manager_, "benchFocus");
    }
    ~FocusChanges() {
        g_signal_handlers_disconnect_by_data(manager_, this);
        webkit_user_content_manager_unregister_script_message_handler(manager_, "benchFocus");
    }
    FocusChanges(const FocusChanges&) = delete;
    FocusChanges& operator=(const FocusChanges&) = delete;

    int count() const { return count_; }

private:
    static void OnChange(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer self) {
        ++static_cast<FocusChanges*>(self)->count_;
    }

    WebKitUserContentManager* manager_;
    int count_ = 0;
};

struct Figures {
    double median;
    double p90;
};

Figures figuresOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values[values.size() * 9 / 10]};
}

}  // namespace

int main(int argc, char** argv) {
    const ToolkitOnly toolkit(argc, argv);
    {
        BrowserEngine engine;
        RecordingHttpServer server;
        server.serve("/fields", {"text/html", pageOfFields()});
        auto* frame =
            new wxFrame(nullptr, wxID_ANY, "key recording bench", wxDefaultPosition, wxSize(640, 480));
        auto* pane = new BrowserPane(frame, engine);
        frame->Show();
        waitOrThrow("the window", [&] { return frame->IsShownOnScreen(); });
        takeKeyboardFocus(*frame);

        pane->LoadBypassingCaches(server.url("/fields"));
        WebKitWebView* view = BrowserPane::Native::of(*pane).view;
        int loads = 0;
        const auto onLoad = +[](WebKitWebView*, WebKitLoadEvent event, gpointer finished) {
            if (event == WEBKIT_LOAD_FINISHED) ++*static_cast<int*>(finished);
        };
        g_signal_connect(view, "load-changed", G_CALLBACK(onLoad), &loads);
        waitOrThrow("the first load", [&] { return loads == 1; });

        // The pane as the program sets it up for the counter and the recording (see PageKeysMenu).
        int linesAppended = 0;
        BrowserPane::Native& native = BrowserPane::Native::of(*pane);
        WebViewKeyPage page(view, *native.loader);
        mirunea::KeyRecorder recorder(
            page, {.appendLine = [&](const std::string&) { ++linesAppended; },
                   .showState =
                       [&](const std::string& status) {
                           native.messageBar.ShowState(status, mirunea::KeyRecorder::stopLabel,
                                                       [&] { recorder.Stop(); });
                       },
                   .tell = [&](const std::string& notice) { native.messageBar.Add(notice); },
                   .endState = [&] { native.messageBar.EndState(); }});
        FocusChanges focusChanges(view);
        Display* display = GDK_WINDOW_XDISPLAY(gtk_widget_get_window(frame->GetHandle()));

        // One round of presses from a fresh load; the latencies go to the list of its mode.
        const auto runRound = [&](bool recording, std::chrono::milliseconds pressEvery,
                                  std::vector<double>& latencies) {
            const int loadsBefore = loads;
            if (recording) {
                recorder.Start("");
            } else {
                pane->LoadBypassingCaches(server.url("/fields"));
            }
            waitOrThrow("a round's load", [&] { return loads > loadsBefore; });
            gtk_widget_grab_focus(GTK_WIDGET(view));
            // A recording counts keys once the fresh page is quiet (300 ms after its load); both modes wait.
            pauseFor(600ms);
            for (int press = 0; press < pressesPerRound; ++press) {
                const int changesBefore = focusChanges.count();
                const auto start = Clock::now();
                pressTab(display);
                waitOrThrow(
                    "a Tab's focus change", [&] { return focusChanges.count() > changesBefore; }, 10s);
                latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                pauseFor(
                    std::chrono::duration_cast<std::chrono::milliseconds>(start + pressEvery - Clock::now()));
            }
            if (recording) recorder.Stop();
        };

        std::printf(
            "Tab press to focus change, %d presses per mode in runs of %d, recording off and on in "
            "alternate rounds:\n\n",
            rounds * pressesPerRound, pressesPerRound);
        std::printf("%-34s %22s %22s %16s\n", "", "off: median / p90 ms", "on: median / p90 ms", "ratio");
        for (const auto& [pace, pressEvery] : paces) {
            std::vector<double> off, on;
            for (int round = 0; round < rounds; ++round) {
                runRound(false, pressEvery, off);
                runRound(true, pressEvery, on);
            }
            const Figures withoutRecording = figuresOf(off);
            const Figures withRecording = figuresOf(on);
            std::printf("%-34s %10.2f / %9.2f %10.2f / %9.2f %7.2f× median\n", pace, withoutRecording.median,
                        withoutRecording.p90, withRecording.median, withRecording.p90,
                        withRecording.median / withoutRecording.median);
        }
        if (linesAppended != rounds * static_cast<int>(std::size(paces)))
            throw std::runtime_error("the recording did not write one line per run");
        std::printf("\ntarget: recording on ≤ 1.20× off\n");
        frame->Destroy();
    }
    return 0;
}
