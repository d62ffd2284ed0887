#include "core/page_keys/tab_counter.h"

#include "core/browser/address_text.h"

namespace mirunea {

CountPlan countPlanFor(std::string_view scriptText, std::string_view pageAddress, bool pageCameFromAForm) {
    const std::vector<ScriptStep> steps = scriptSteps(scriptText);
    const std::span<const ScriptStep> run = runForPage(steps);
    CountPlan plan{.start = CountStart::afterScriptLines,
                   .address = std::string(pageAddress),
                   .linesBefore = {},
                   .openLine = 0};
    if (run.empty()) {
        plan.start = pageCameFromAForm ? CountStart::formPageWithoutScript : CountStart::scriptOpensNoPage;
        return plan;
    }
    plan.openLine = run.front().lineNumber;
    if (pageCameFromAForm) {
        // The page after a form sent is reached as the automation program reaches it: through the lines.
        plan.start = CountStart::formPageFromTheScript;
        plan.address = addressToLoad(std::get<OpenPage>(run.front().action).address);
    } else if (!runOpens(run, pageAddress)) {
        plan.start = CountStart::scriptOpensAnotherPage;
        return plan;
    }
    plan.linesBefore.assign(run.begin() + 1, run.end());
    return plan;
}

TabCounter::TabCounter(KeyPage& panePage) : panePage_(panePage) {}

TabCounter::~TabCounter() {
    StopWaiting();
    if (counting_) counting_->page->RemoveListener(*this);
}

void TabCounter::Count(const std::string& address, const std::string& targetKey, CountPlan plan, Done done) {
    Cancel();
    if (!counting_) {
        counting_ = std::make_unique<CountingPage>(panePage_.NewPageOutOfSight());
        counting_->page->AddListener(*this);
    }
    address_ = address;
    targetKey_ = targetKey;
    plan_ = std::move(plan);
    backward_ = false;
    done_ = std::move(done);
    round_ = 1;
    firstRoundPresses_.reset();
    StartRound();
}

void TabCounter::Cancel() {
    StopWaiting();
    if (counting_) counting_->runner.Cancel();
    stage_ = Stage::idle;
    done_ = nullptr;
    if (counting_ && !counting_->page->Address().empty()) counting_->page->Unload();
}

void TabCounter::StopWaiting() {
    if (!counting_) return;
    counting_->quiet.Cancel();
    counting_->tabPress.Cancel();
    counting_->page->CancelQuestions();
}

void TabCounter::StartRound() {
    StopWaiting();
    outcome_ = {};
    trail_.clear();
    focusedThisPress_.clear();
    focusAtLoad_.reset();
    presses_ = 0;
    outcome_.start = plan_.start;
    outcome_.afterLine = plan_.openLine;
    stage_ = Stage::loading;
    counting_->page->Load(address_);
}

void TabCounter::LoadChanged(KeyPage::LoadEvent event) {
    if (event == KeyPage::LoadEvent::started && stage_ == Stage::settling) {
        // The page went on to another (a refresh, a script's redirect): that one is counted.
        StopWaiting();
        focusAtLoad_.reset();
        stage_ = Stage::loading;
    } else if (event == KeyPage::LoadEvent::finished && stage_ == Stage::loading) {
        stage_ = Stage::settling;
        counting_->quiet.Start(
            [this](const QuietWait::Look& look) {
                const bool lateEnough = round_ == 1 || look.waited >= laterCountAfter;
                return (look.quiet && lateEnough) || look.waited >= pageQuietAtMost;
            },
            [this](const QuietWait::Look& look) { PageSettled(look); });
    }
}

void TabCounter::Heard(const PageScriptMessage& message) {
    using Kind = PageScriptMessage::Kind;
    if (message.kind != Kind::focus) return;
    if (stage_ == Stage::loading || stage_ == Stage::settling) {
        focusAtLoad_ = message.element;
    } else if ((stage_ == Stage::pressing || stage_ == Stage::atStart) && message.element) {
        focusedThisPress_.push_back(*message.element);
    }
}

void TabCounter::PageSettled(const QuietWait::Look& look) {
    outcome_.pageNeverQuiet = !look.quiet;
    if (plan_.linesBefore.empty()) return StartPressing();
    CarryOutLines();
}

// The automation program comes to the count's first Tab with the script's lines carried out.
void TabCounter::CarryOutLines() {
    stage_ = Stage::carryingOutLines;
    counting_->runner.Run(plan_.linesBefore, [this](StepRunner::Outcome carriedOut) {
        outcome_.afterLine = carriedOut.afterLine;
        if (carriedOut.failedAt) {
            outcome_.failedLineNumber = carriedOut.failedAt->lineNumber;
            outcome_.failedLine = carriedOut.failedAt->line;
            outcome_.whyLineFailed = carriedOut.why;
            return EndRound(TabCountEnd::lineNotCarriedOut);
        }
        // Where the lines left it is where the count starts, as the focus at load does without lines.
        focusAtLoad_ = carriedOut.focus;
        if (carriedOut.focus) outcome_.startFocus = carriedOut.focus->element;
        StartPressing();
    });
}

void TabCounter::StartPressing() {
    stage_ = Stage::atStart;
    // The first answer tells where the page itself has put the focus, and whether the target is there.
    focusedThisPress_.clear();
    AskWhereTheFocusIs();
}

void TabCounter::PressTab() {
    focusedThisPress_.clear();
    counting_->tabPress.Press(backward_ ? RecordedKey::shiftTab : RecordedKey::tab,
                              [this] { AskWhereTheFocusIs(); });
}

// Asked after the engine has handled a press, the answer also comes after every focus change that press
// caused.
void TabCounter::AskWhereTheFocusIs() {
    counting_->page->AskWhereTheFocusIs(
        targetKey_, [this](KeyPage::FocusAnswer answer) { OnFocusAnswer(std::move(answer)); });
}

void TabCounter::OnFocusAnswer(KeyPage::FocusAnswer answer) {
    if (stage_ == Stage::atStart) {
        stage_ = Stage::pressing;
        if (!answer.targetThere) return EndRound(TabCountEnd::notInFreshLoad);
        focusOnElement_ = startedOnElement_ = answer.focused.has_value();
        if (answer.focused) {
            // Within a frame the page names the frame; what the frame itself reported is more exact.
            const ReportedElement& start = focusAtLoad_ ? *focusAtLoad_ : *answer.focused;
            if (plan_.linesBefore.empty()) outcome_.focusAtLoad = start.element;
            if (!plan_.linesBefore.empty() || outcome_.start == CountStart::afterScriptLines)
                outcome_.startFocus = start.element;
            if (start.key == targetKey_) return EndRound(TabCountEnd::reached);
        }
        return PressTab();
    }
    JudgePress(answer.focused.has_value());
}

void TabCounter::JudgePress(bool elementHasFocus) {
    ++presses_;
    // Only a focus that was on an element can leave the page; one on none that stays there did not move.
    const bool leftPage = focusOnElement_ && !elementHasFocus;
    focusOnElement_ = elementHasFocus;
    if (focusedThisPress_.empty())
        return EndRound(leftPage ? TabCountEnd::leftPage : TabCountEnd::focusStuck);
    // A page may pass the focus on from where Tab put it; where it ends is what the next press starts from.
    const ReportedElement& reached = focusedThisPress_.back();
    trail_.push_back(reached.key);
    if (reached.key == targetKey_) return EndRound(TabCountEnd::reached);
    if (presses_ >= maxTabPresses) return EndRound(TabCountEnd::tooManyPresses);
    PressTab();
}

void TabCounter::EndRound(TabCountEnd end) {
    StopWaiting();
    // Tab went past the page's end from an element: the target may lie before it, as Shift+Tab finds.
    if (end == TabCountEnd::leftPage && startedOnElement_ && !backward_) {
        backward_ = true;
        return StartRound();
    }
    outcome_.end = end;
    outcome_.presses = presses_;
    outcome_.backward = backward_;
    // A line that cannot be carried out stays so a moment later.
    if (round_ == 1 && end != TabCountEnd::lineNotCarriedOut) {
        // The same page a moment later: the count that is kept. The first tells whether the page changes.
        if (end == TabCountEnd::reached) firstRoundPresses_ = presses_;
        round_ = 2;
        return StartRound();
    }
    TabCountOutcome outcome = outcome_;
    if (end == TabCountEnd::reached && firstRoundPresses_ && *firstRoundPresses_ != presses_)
        outcome.earlierCount = firstRoundPresses_;
    outcome.countedAddress = counting_->page->Address();
    Done done = std::move(done_);
    Result result{std::move(outcome), std::move(trail_)};
    Cancel();
    done(std::move(result));
}

}  // namespace mirunea
