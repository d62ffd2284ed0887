#pragma once

#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/page_keys/tab_count_report.h"
#include "page_keys/page_script_world_gtk.h"

class PageLoader;

// Counts the Tab presses from a freshly loaded page to an element of it. The page is loaded in a view
// of its own, out of the user's sight, with the pane's settings and size, so the page the user looks at
// and what they typed into it stay as they are. Once the page is quiet, real Tab key presses go to that
// view one by one, and the focus is followed into every frame until it lands on the target or cannot
// get there. The page is counted twice, a moment apart, to tell a page that changes over time.
class TabCounter {
public:
    struct Result {
        mirunea::TabCountOutcome outcome;
        std::vector<std::string> trail;  // the key of each element the focus passed, the target last
    };
    using Done = std::function<void(Result)>;

    // paneView lends its settings (every hardening of the pane) and its size.
    explicit TabCounter(WebKitWebView* paneView);
    ~TabCounter();
    TabCounter(const TabCounter&) = delete;
    TabCounter& operator=(const TabCounter&) = delete;

    // Starts counting to the element the key names; done comes later, once. A count under way is dropped.
    void Count(const std::string& address, const std::string& targetKey, Done done);
    void Cancel();

    // How long a page must stay unchanged to count as quiet, and how long the counter waits for that.
    static constexpr std::chrono::milliseconds quietFor{300};
    static constexpr std::chrono::milliseconds quietAtMost{5000};
    // The second count starts at least this long after its load, so late changes have happened.
    static constexpr std::chrono::milliseconds laterCountAfter{1500};

private:
    using Clock = std::chrono::steady_clock;
    enum class Stage { idle, loading, settling, atStart, pressing };

    void CreateView();
    void StartRound();
    void OnMessage(const PageScriptMessage& message);
    static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static gboolean OnSettleTick(gpointer self);
    void StartPressing();
    void PressTab();
    static gboolean OnNoTabDown(gpointer self);
    void AskWhereTheFocusIs();
    static void OnFocusAnswer(GObject* view, GAsyncResult* result, gpointer self);
    void JudgePress(bool elementHasFocus);
    void EndRound(mirunea::TabCountEnd end);
    void StopTimers();

    WebKitWebView* paneView_;
    GtkWidget* window_ = nullptr;  // offscreen
    WebKitWebView* view_ = nullptr;
    std::unique_ptr<PageScriptWorld> world_;
    std::unique_ptr<PageLoader> loader_;

    std::string address_;
    std::string targetKey_;
    Done done_;
    int round_ = 0;
    std::optional<int> firstRoundPresses_;

    Stage stage_ = Stage::idle;
    Clock::time_point loadFinishedAt_;
    Clock::time_point lastChangeAt_;
    guint settleTimer_ = 0;
    guint tabDownTimer_ = 0;
    GCancellable* focusQuestion_ = nullptr;
    bool waitingForTabDown_ = false;

    // Of the round under way.
    mirunea::TabCountOutcome outcome_;
    std::vector<std::string> trail_;
    std::vector<ReportedElement> focusedThisPress_;
    std::optional<ReportedElement> focusAtLoad_;
    int presses_ = 0;
    bool focusOnElement_ = false;  // an element of the page had the focus before the press
};
