/*
 * Puts the browser pane through pages that hang, flood it with dialogs, ask for fullscreen, answer
 * loads from a cache or grow without end, and checks that the window stays as it was and the next
 * load gets through. A typical test loads the troublesome page, waits for a title that proves the
 * trouble has begun, and then loads a plain page or looks at the window. Process loss is seen
 * through the engine's termination signal, the title the program shows, or the process table.
 * Memory use is sampled from a second thread, because the test's own thread is busy with the event
 * loop.
 */
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/uiaction.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/browser/page_memory_limit.h"
#include "tests/gui/browser/browser_test_support.h"
#include "tests/gui/dialog_recorder.h"

namespace {

using BrowserHostilePagesTest = BrowserPaneTest;

// Types the address and clicks "ＵＲＬ読込" with the real pointer, as the user does.
void typeAndClickLoad(TForm1& form, const std::string& typed) {
    findControl<wxTextCtrl>(form, "Edit1").SetValue(wxString::FromUTF8(typed));
    wxWindow& button = findControl<wxButton>(form, "Button4");
    wxUIActionSimulator pointer;
    // The simulator takes screen coordinates, so the point is the button's top left corner moved
    // 10 right and 5 down, just inside it.
    pointer.MouseMove(button.GetScreenRect().GetPosition() + wxPoint(10, 5));
    // Lets the toolkit handle the motion before the click arrives.
    pumpEvents(50ms);
    pointer.MouseClick();
}

// The highest resident size that any web process of this program has had while the watch ran, as the
// kernel keeps it for each process (VmHWM). Read every millisecond from a thread of its own, so that
// little of a process's last burst before it ends goes unseen, whatever the test's own thread is doing.
class PeakResidentWatch {
public:
    // Destroying the watch requests the stop and joins the thread, so the loop ends after the
    // round it is in.
    PeakResidentWatch()
        : thread_([this](std::stop_token stop) {
              std::vector<pid_t> processes;
              for (int round = 0; !stop.stop_requested(); ++round) {
                  // Listing processes costs more than reading a status file, so the list is
                  // renewed every 20th round, roughly each 20 ms. Round 0 fills it at once.
                  if (round % 20 == 0) processes = webProcessesOfThisProgram();
                  // Load and store are two separate steps, which is enough because this thread is
                  // the sole writer. A listed process that has ended reads as 0 and leaves the
                  // peak alone.
                  for (pid_t process : processes)
                      highestKiB_ = std::max(highestKiB_.load(), highWaterKiB(process));
                  std::this_thread::sleep_for(1ms);
              }
          }) {}
    long highestKiB() const { return highestKiB_; }

private:
    static long highWaterKiB(pid_t process) {
        std::ifstream status("/proc/" + std::to_string(process) + "/status");
        for (std::string line; std::getline(status, line);) {
            // For "VmHWM:   123456 kB", substr(6) drops the label, and stol skips the blanks and
            // stops before the unit, giving 123456.
            if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
        }
        // Reached when the process is gone or its status has no such line.
        return 0;
    }

    std::atomic<long> highestKiB_{0};
    std::jthread thread_;  // last: it uses the peak
};

TEST_F(BrowserHostilePagesTest, AHungPageIsEndedAndTheLoadGoesAtOnce) {
    // The endless loop starts from a timer, so that the page can finish loading and report its
    // title first.
    server.serve("/hang",
                 {"text/html", "<title>hung</title><script>setTimeout(() => { for (;;) {} }, 0)</script>"});
    server.serve("/after", {"text/html", "<title>after</title>"});
    memo().SetValue(wxString::FromUTF8("Tai-ID\nスクリプト\n"));
    loadTyped(server.url("/hang"));
    ASSERT_TRUE(waitForTitle("hung"));
    pumpEvents(500ms);

    typeAndClickLoad(*form, server.url("/after"));
    // Without the check the load waits behind the endless script for as long as the program runs.
    EXPECT_TRUE(waitFor([&] { return server.requestsFor("/after").size() == 1; }, 10s));
    EXPECT_TRUE(waitForTitle("after"));
    EXPECT_EQ(memo().GetValue().utf8_string(), "Tai-ID\nスクリプト\n");
}

TEST_F(BrowserHostilePagesTest, AlertsAreAnsweredAtOnceAndNeverHoldALoad) {
    // The first alert runs while the page is still being parsed. If it waited for an answer, the
    // timer would not be set and the title "alerted" would not come. After that a new alert
    // follows every 5 ms.
    server.serve("/alerts", {"text/html", R"(<title>alerting</title><script>
        alert('first');
        setTimeout(() => { document.title = 'alerted'; setInterval(() => alert('again'), 5); }, 0);
        </script>)"});
    server.serve("/after", {"text/html", "<title>after</title>"});
    // The main window is itself counted, so the check compares with this number and not with zero.
    const int windowsBefore = countShownWindows();
    DialogRecorder recorder;

    loadTyped(server.url("/alerts"));
    ASSERT_TRUE(waitForTitle("alerted")) << title();
    pumpEvents(300ms);
    EXPECT_EQ(countShownWindows(), windowsBefore);
    EXPECT_EQ(recorder.dialogsShown, 0);
    EXPECT_EQ(shownText(messageBar(pane())), "again");

    typeAndClickLoad(*form, server.url("/after"));
    EXPECT_TRUE(waitForTitle("after"));
}

TEST_F(BrowserHostilePagesTest, PagesOpenNoPrintFileOrColourDialogs) {
    // The title is set after the first print() returns, so seeing "printed" also shows that the
    // call did not block the script.
    server.serve("/dialogs", {"text/html", R"(<title>start</title>
        <input type="file" id="file"><input type="color" id="colour">
        <script>
        window.print();
        setInterval(() => window.print(), 50);
        document.title = 'printed';
        </script>)"});
    const int windowsBefore = countShownWindows();
    loadTyped(server.url("/dialogs"));
    ASSERT_TRUE(waitForTitle("printed"));
    evaluate("document.getElementById('file').click(); document.getElementById('colour').click()");
    pumpEvents(1s);
    EXPECT_EQ(countShownWindows(), windowsBefore);
}

TEST_F(BrowserHostilePagesTest, FullscreenIsRefused) {
    // Browsers grant fullscreen only on a user gesture, so the request hangs on a click, and the
    // target covers the whole page to be hit at any point. An engine without the call counts as
    // refusing.
    server.serve("/full", {"text/html", R"(<title>ready</title><style>body{margin:0}
        #target{position:fixed;inset:0}</style><div id="target"></div><script>
        document.getElementById('target').addEventListener('click', () => {
            const asked = document.documentElement.requestFullscreen ?
                document.documentElement.requestFullscreen() : Promise.reject();
            asked.then(() => { document.title = 'fullscreen'; }, () => { document.title = 'refused'; });
        });
        </script>)"});
    const wxRect frameBefore = form->GetScreenRect();
    loadTyped(server.url("/full"));
    ASSERT_TRUE(waitForTitle("ready"));
    clickInPage(view(), 50, 50);
    EXPECT_TRUE(waitForTitle("refused")) << title();
    pumpEvents(500ms);
    EXPECT_FALSE(form->IsFullScreen());
    // GDK is asked as well as wxWidgets, so that a change made directly to the GTK window would
    // show too.
    GdkWindow* window = gtk_widget_get_window(form->GetHandle());
    EXPECT_FALSE(gdk_window_get_state(window) & GDK_WINDOW_STATE_FULLSCREEN);
    EXPECT_EQ(form->GetScreenRect(), frameBefore);
}

TEST_F(BrowserHostilePagesTest, AServiceWorkerCannotAnswerTheNextLoad) {
    // The title becomes "settled" whether service workers are absent, refused or running, so the
    // test holds in each case.
    server.serve("/page", {"text/html", R"(<title>page</title><script>
        if (!('serviceWorker' in navigator)) document.title = 'settled';
        else navigator.serviceWorker.register('/worker.js').then(() => navigator.serviceWorker.ready)
            .then(() => { document.title = 'settled'; }, () => { document.title = 'settled'; });
        </script>)"});
    // If it runs, this worker stores the page on install, takes over open pages at once and
    // answers from its cache first, so a later load could finish without reaching the server.
    server.serve("/worker.js", {"text/javascript", R"(
        self.addEventListener('install', event => { self.skipWaiting();
            event.waitUntil(caches.open('c').then(cache => cache.add('/page'))); });
        self.addEventListener('activate', event => event.waitUntil(self.clients.claim()));
        self.addEventListener('fetch', event => event.respondWith(
            caches.match(event.request).then(cached => cached || fetch(event.request))));
        )"});
    loadTyped(server.url("/page"));
    ASSERT_TRUE(waitForTitle("settled"));
    // The worker's own caching may also request the page, so the count is taken here and not
    // assumed to be 1.
    const size_t before = server.requestsFor("/page").size();
    for (size_t load = 1; load <= 2; ++load) {
        loadTyped(server.url("/page"));
        // With 2 requests before, the first load must bring the count to 3 and the second to 4.
        EXPECT_TRUE(waitFor([&] { return server.requestsFor("/page").size() == before + load; }, 10s))
            << "load " << load << " was answered without the server";
        ASSERT_TRUE(waitForTitle("settled"));
    }
}

TEST_F(BrowserHostilePagesTest, APageThatTakesTooMuchMemoryIsEndedAtItsLimitAndTheNextLoadWorks) {
    // Allocates and touches 64 MiB at a time, up to 6 GiB, keeping every block.
    server.serve("/greedy", {"text/html", R"(<title>growing</title><script>
        const kept = [];
        function grow() {
            const block = new Uint8Array(64 * 1024 * 1024);
            block.fill(1);
            kept.push(block);
            if (kept.length < 96) setTimeout(grow, 10); else document.title = 'got it all';
        }
        grow();
        </script>)"});
    server.serve("/after", {"text/html", "<title>after</title>"});
    memo().SetValue(wxString::FromUTF8("Tai-ID\n"));
    // Pages times page size gives bytes, and the shift by 20, applied after the product, gives
    // MiB: 4194304 pages of 4096 bytes are 16384 MiB. The limit is then turned into KiB, the unit
    // of VmHWM.
    const long limitKiB =
        static_cast<long>(mirunea::pageMemoryLimitMiB(
            static_cast<std::uint64_t>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE) >> 20)) *
        1024;

    // Starts as a reason that the check below does not accept, so a signal that never came cannot
    // pass for a right one.
    WebKitWebProcessTerminationReason reason = WEBKIT_WEB_PROCESS_TERMINATED_BY_API;
    bool terminated = false;
    // A signal handler gets a single data pointer, so both results travel in one struct.
    struct Outcome {
        bool* terminated;
        WebKitWebProcessTerminationReason* reason;
    } outcome{&terminated, &reason};
    // Started before the load, so that the growth is watched from the first block.
    PeakResidentWatch peak;
    loadTyped(server.url("/greedy"));
    // Connected after the load has begun, because view() throws while the pane has no web view.
    g_signal_connect(view(), "web-process-terminated",
                     G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason why, gpointer data) {
                         auto* seen = static_cast<Outcome*>(data);
                         *seen->terminated = true;
                         *seen->reason = why;
                     }),
                     &outcome);
    EXPECT_TRUE(waitFor([&] { return terminated; }, 60s));
    // The outcome lives on this test's stack, so the handler is removed once the wait is over.
    g_signal_handlers_disconnect_by_data(view(), &outcome);
    // Ended by the engine's own monitor or, when the page outruns it, by the program's watch.
    EXPECT_TRUE(reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT || reason == WEBKIT_WEB_PROCESS_CRASHED)
        << reason;
    // The process may overshoot the limit by the margin before it is ended, but by no more.
    EXPECT_LE(peak.highestKiB(), limitKiB + static_cast<long>(mirunea::pageMemoryMarginMiB) * 1024)
        << "limit " << limitKiB << " KiB";
    EXPECT_TRUE(waitForTitle("ページを表示できません: メモリを使いすぎたため、ページを終了しました"))
        << title();

    loadTyped(server.url("/after"));
    EXPECT_TRUE(waitForTitle("after"));
    EXPECT_EQ(memo().GetValue().utf8_string(), "Tai-ID\n");
}

// Ended from outside, the process goes as in a crash.
TEST_F(BrowserHostilePagesTest, APageWhoseProcessCrashesIsToldOfAndTheNextLoadWorks) {
    server.serve("/page", {"text/html", "<title>page</title>"});
    server.serve("/after", {"text/html", "<title>after</title>"});
    loadTyped(server.url("/page"));
    ASSERT_TRUE(waitForTitle("page"));
    for (pid_t process : webProcessesOfThisProgram()) kill(process, SIGKILL);

    EXPECT_TRUE(waitForTitle("ページを表示できません: ページの処理が異常終了しました")) << title();
    loadTyped(server.url("/after"));
    EXPECT_TRUE(waitForTitle("after"));
}

TEST_F(BrowserHostilePagesTest, NoWebProcessOutlivesTheWindowEvenWhenItsPageHangs) {
    server.serve("/hang",
                 {"text/html", "<title>hung</title><script>setTimeout(() => { for (;;) {} }, 0)</script>"});
    loadTyped(server.url("/hang"));
    ASSERT_TRUE(waitForTitle("hung"));
    pumpEvents(300ms);
    // Without a process to begin with, the empty list awaited below would prove nothing.
    ASSERT_FALSE(webProcessesOfThisProgram().empty());

    // Destroy() ends the window's life, so the fixture's pointer is cleared to keep it from being
    // used again.
    form->Destroy();
    form = nullptr;
    EXPECT_TRUE(waitFor([] { return webProcessesOfThisProgram().empty(); }, 2s));
}

}  // namespace
