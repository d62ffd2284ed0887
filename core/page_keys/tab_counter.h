#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/page_keys/key_page.h"
#include "core/page_keys/quiet_wait.h"
#include "core/page_keys/script_steps.h"
#include "core/page_keys/step_runner.h"
#include "core/page_keys/tab_count_report.h"
#include "core/page_keys/tab_press.h"

namespace mirunea {

// Where a count for the page at the address starts, as the script's text stands: after the lines that
// follow its last "Tai-Open=" when that opens the page, else at a fresh load.
struct CountPlan {
    CountStart start = CountStart::freshLoad;
    // What to load: the page shown, or for a page that came from a form, the script's Tai-Open address.
    std::string address;
    std::vector<ScriptStep> linesBefore;  // after the Tai-Open line, carried out before the count
    int openLine = 0;                     // the Tai-Open line's number
};
CountPlan countPlanFor(std::string_view scriptText, std::string_view pageAddress,
                       bool pageCameFromAForm = false);

// Counts the Tab presses from a freshly loaded page to an element of it, from where the script's lines
// leave the focus. The page is loaded in a page of
// its own, out of the user's sight, with the pane's settings and size, so the page the user looks at and
// what they typed into it stay as they are. Once the page is quiet, real Tab key presses go to it one by
// one, and the focus is followed into every frame until it lands on the target or cannot get there. The
// page is counted twice, a moment apart, to tell a page that changes over time.
class TabCounter : private KeyPage::Listener {
public:
    struct Result {
        TabCountOutcome outcome;
        std::vector<std::string> trail;  // the key of each element the focus passed, the target last
    };
    using Done = std::function<void(Result)>;

    // The pane's page lends its settings and size to the page the counter makes out of sight.
    explicit TabCounter(KeyPage& panePage);
    ~TabCounter();
    TabCounter(const TabCounter&) = delete;
    TabCounter& operator=(const TabCounter&) = delete;

    // Starts counting to the element the key names, from where the plan's lines leave the focus on a fresh
    // load; done comes later, once. A count under way is dropped.
    void Count(const std::string& address, const std::string& targetKey, CountPlan plan, Done done);
    void Cancel();
    bool Counting() const { return stage_ != Stage::idle; }

    // The second count starts at least this long after its load, so late changes have happened.
    static constexpr std::chrono::milliseconds laterCountAfter{1500};

private:
    enum class Stage { idle, loading, settling, carryingOutLines, atStart, pressing };

    void LoadChanged(KeyPage::LoadEvent event) override;
    void Heard(const PageScriptMessage& message) override;

    void StartRound();
    void PageSettled(const QuietWait::Look& look);
    void CarryOutLines();
    void StartPressing();
    void PressTab();
    void AskWhereTheFocusIs();
    void OnFocusAnswer(KeyPage::FocusAnswer answer);
    void JudgePress(bool elementHasFocus);
    void EndRound(TabCountEnd end);
    void StopWaiting();

    // The page out of sight that the counts run on, and what works on it; made at the first count.
    struct CountingPage {
        explicit CountingPage(std::unique_ptr<KeyPage> made)
            : page(std::move(made)), runner(*page), quiet(*page), tabPress(*page) {}
        std::unique_ptr<KeyPage> page;
        StepRunner runner;
        QuietWait quiet;
        TabPress tabPress;
    };

    KeyPage& panePage_;
    std::unique_ptr<CountingPage> counting_;

    std::string address_;
    std::string targetKey_;
    CountPlan plan_;
    Done done_;
    int round_ = 0;
    std::optional<int> firstRoundPresses_;

    Stage stage_ = Stage::idle;

    // Of the round under way.
    TabCountOutcome outcome_;
    std::vector<std::string> trail_;
    std::vector<ReportedElement> focusedThisPress_;
    std::optional<ReportedElement> focusAtLoad_;
    int presses_ = 0;
    bool focusOnElement_ = false;  // an element of the page had the focus before the press
    bool startedOnElement_ = false;
    // The target lay before the focus where the count started: the presses are Shift+Tab, in both rounds.
    bool backward_ = false;
};

}  // namespace mirunea
