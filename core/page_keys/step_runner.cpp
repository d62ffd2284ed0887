/*
 * Carries out a script's steps as a chain of callbacks: a step ends in StepDone, which moves next_
 * on and starts the following one, or in End, directly or through Fail, which hands the outcome to
 * the caller. Loads, typing and most keys wait in Settle before the run goes on. The pieces share
 * focus_: focus messages and answers to focus questions update it, and the checks before typing or
 * pressing read it. A watcher may cancel the run from its callback, so running_ is tested again
 * before the run continues.
 */
#include "core/page_keys/step_runner.h"

#include <type_traits>

#include "core/page_keys/field_kind.h"
#include "core/page_keys/key_effect.h"

namespace mirunea {

namespace {

// For these keys PressOnce takes an unmoved focus as a failure; after any other key the focus may
// stay where it is.
bool movesTheFocus(RecordedKey key) {
    return key == RecordedKey::tab || key == RecordedKey::shiftTab;
}

// Why typing cannot go where the focus is.
std::string notTheField(const std::optional<ReportedElement>& focus, const std::string& isNot) {
    // isNot is the rest of the sentence and follows the element's description directly; it goes
    // unused when nothing has the focus.
    if (!focus) return "ページのどの要素にもフォーカスがありません。";
    return "フォーカスのある" + describeElement(focus->element) + isNot;
}

}  // namespace

std::string standInFor(AccountValue value) {
    switch (value) {
        case AccountValue::id:
            return "testuser01";
        case AccountValue::password:
            return "Testpass0123";
        case AccountValue::mailAddress:
            return "testuser01@example.com";
    }
    return {};
}

std::string standInFor(const TypeRandomText& random) {
    std::string text;
    // The letters start over after z: a minLength of 28 gives the alphabet followed by "ab", and 0
    // gives an empty string.
    for (int i = 0; i < random.minLength; ++i) text += static_cast<char>('a' + i % 26);
    return text;
}

// The page holds a reference to this runner until the destructor removes it, so the page has to
// outlive the runner.
StepRunner::StepRunner(KeyPage& page) : page_(page), quiet_(page), tabPress_(page) {
    page_.AddListener(*this);
}

StepRunner::~StepRunner() {
    StopWaiting();
    page_.RemoveListener(*this);
}

void StepRunner::Run(std::span<const ScriptStep> steps, Done done) {
    Run(steps, std::move(done), {}, {});
}

void StepRunner::Run(std::span<const ScriptStep> steps, Done done, Watch watch, Pace pace) {
    // Drops the earlier run's done without calling it. The steps are then copied, so the caller's
    // span need only last for this call.
    Cancel();
    steps_.assign(steps.begin(), steps.end());
    next_ = 0;
    done_ = std::move(done);
    watch_ = std::move(watch);
    pace_ = pace;
    afterLine_ = 0;
    running_ = true;
    // The first step may type or press without opening a page, so focus_ is set from the page
    // before any step starts.
    AskWhereTheFocusIs([this](KeyPage::FocusAnswer answer) {
        focus_ = answer.focused;
        NextStep();
    });
}

void StepRunner::Cancel() {
    StopWaiting();
    running_ = false;
    done_ = nullptr;
    watch_ = {};
}

// Drops whatever could still call back into a step. The callbacks capture this, so the destructor
// needs it as much as Cancel and End do.
void StepRunner::StopWaiting() {
    if (timer_) page_.CancelTimer(*timer_);
    timer_.reset();
    quiet_.Cancel();
    tabPress_.Cancel();
    page_.CancelQuestions();
}

void StepRunner::NextStep() {
    // An empty list of steps ends here as a success, with afterLine still 0.
    if (next_ == steps_.size())
        return End({.failedAt = std::nullopt, .why = {}, .focus = focus_, .afterLine = afterLine_});
    StartStep(steps_[next_]);
}

void StepRunner::StartStep(const ScriptStep& step) {
    if (watch_.starting) watch_.starting(step);
    if (!running_) return;
    std::visit(
        [&](const auto& action) {
            using Action = std::decay_t<decltype(action)>;
            if constexpr (std::is_same_v<Action, OpenPage>) {
                page_.Load(action.address);
                Settle(
                    [this] {
                        // The new page may have placed the focus itself while loading, so it is
                        // asked for once the page is quiet.
                        AskWhereTheFocusIs([this](KeyPage::FocusAnswer answer) {
                            focus_ = answer.focused;
                            StepDone();
                        });
                    },
                    true);
            } else if constexpr (std::is_same_v<Action, PressKey>) {
                pressesDone_ = 0;
                PressNext(action.key, action.times);
            } else if constexpr (std::is_same_v<Action, TypeAccountValue>) {
                Type(standInFor(action.value), action.value);
            } else if constexpr (std::is_same_v<Action, TypeRandomText>) {
                // Without an account value, Type checks only that the field takes text.
                Type(standInFor(action), std::nullopt);
            } else if constexpr (std::is_same_v<Action, WaitSeconds>) {
                timer_ = page_.After(std::chrono::seconds(action.seconds), [this] {
                    // Cleared before StepDone, because the next step may store a timer of its own
                    // here, which a later reset would lose.
                    timer_.reset();
                    StepDone();
                });
            } else {
                // The remaining kind of step brings its own reason for not being runnable; the
                // steps before it have been carried out by then.
                Fail(action.why);
            }
        },
        step.action);
}

// Loops with PressOnce, whose judgement of one press calls back here. With times at 3, the fourth
// call finds pressesDone_ at 3 and ends the step.
void StepRunner::PressNext(RecordedKey key, int times) {
    if (pressesDone_ == times) return StepDone();
    AfterPause(pace_.beforeEachKey, [this, key, times] {
        if (key == RecordedKey::space || key == RecordedKey::altEnter) return PressOnElement(key);
        PressOnce(key, times);
    });
}

void StepRunner::PressOnElement(RecordedKey key) {
    AskWhereTheFocusIs([this, key](KeyPage::FocusAnswer answer) {
        // An answer that does name an element leaves focus_ alone, since it may name only the
        // frame around the element reported earlier.
        if (!answer.focused) focus_.reset();
        if (focus_ && typesASpace(key, focus_->element))
            return Fail(notTheField(focus_, "は文字を入力する欄で、Space は空白を入力します。"));
        if (!focus_ || !maySendOrLeave(key, focus_->element) || !watch_.beforeLeaving)
            return PressOnce(key, 1);
        // The watcher may answer much later, so asked remembers the step in question; an answer
        // after the run has ended or gone on to another step is ignored.
        watch_.beforeLeaving(steps_[next_], *focus_, [this, key, asked = next_](bool goOn) {
            if (!running_ || next_ != asked) return;
            if (goOn) return PressOnce(key, 1);
            End({.failedAt = steps_[next_],
                 .why = {},
                 .focus = focus_,
                 .afterLine = afterLine_,
                 .heldBack = true});
        });
    });
}

void StepRunner::PressOnce(RecordedKey key, int times) {
    ++pressesDone_;
    focusMovedThisPress_ = false;
    // Copied now, because Heard may change focus_ before the press is judged.
    const std::optional<ReportedElement> before = focus_;
    const auto judge = [this, key, times, before](KeyPage::FocusAnswer answer) {
        // Within a frame the page names the frame; what the frame itself reported is more exact.
        if (!answer.focused) {
            focus_.reset();
        } else if (!focusMovedThisPress_) {
            focus_ = answer.focused;
        }
        if (movesTheFocus(key) && !focusMovedThisPress_) {
            const std::string press =
                std::to_string(pressesDone_) + " 回目の " +
                (key == RecordedKey::tab ? std::string("Tab") : std::string("Shift+Tab"));
            // Tells leaving the page from being stuck: if an element had the focus before and none
            // has it now, the focus went out. A third Tab that does so is reported as "3 回目の Tab".
            if (before && !answer.focused) return Fail(press + " でフォーカスがページの外に出ました。");
            return Fail(press + " を押してもフォーカスが動きませんでした。");
        }
        PressNext(key, times);
    };
    if (movesTheFocus(key)) {
        tabPress_.Press(key, [this, judge] { AskWhereTheFocusIs(judge); });
    } else {
        page_.Press(key);
        Settle([this, judge] { AskWhereTheFocusIs(judge); });
    }
}

// All checks come before the first character, so a refused step leaves the field as it was. No
// focus counts as FieldKind::none and is refused too.
void StepRunner::Type(const std::string& text, std::optional<AccountValue> value) {
    AskWhereTheFocusIs([this, text, value](KeyPage::FocusAnswer answer) {
        if (!answer.focused) focus_.reset();
        const FieldKind kind = focus_ ? fieldKindOf(focus_->element) : FieldKind::none;
        if (value == AccountValue::password && kind != FieldKind::password)
            return Fail(notTheField(focus_, "はパスワード欄ではありません。"));
        // The ID or mail address in a password field is the slip a count one off makes; random text may
        // well be a new password.
        if (value && value != AccountValue::password && kind == FieldKind::password)
            return Fail(notTheField(focus_, std::string("に") +
                                                (value == AccountValue::id ? " ID " : "メールアドレス") +
                                                "を入力することになります。"));
        if (kind == FieldKind::none) return Fail(notTheField(focus_, "は文字を入力する欄ではありません。"));
        if (pace_.betweenCharacters.count() == 0) {
            page_.Type(text);
            return Settle([this] { StepDone(); });
        }
        TypeFrom(text, 0);
    });
}

// One character at a time, so that the user sees each go in.
void StepRunner::TypeFrom(const std::string& text, size_t at) {
    // The page is given time to settle once, after the last character, not between characters.
    if (at == text.size()) return Settle([this] { StepDone(); });
    // Takes one byte at a time, which is one character here because both standInFor functions give
    // plain ASCII.
    page_.Type(text.substr(at, 1));
    AfterPause(pace_.betweenCharacters, [this, text, at] { TypeFrom(text, at + 1); });
}

void StepRunner::AfterPause(std::chrono::milliseconds pause, std::function<void()> then) {
    // Without a pause the call is made directly, with no timer. Otherwise timer_ holds the one
    // pause that can be pending.
    if (pause.count() == 0) return then();
    timer_ = page_.After(pause, [this, then = std::move(then)] {
        timer_.reset();
        then();
    });
}

void StepRunner::Settle(std::function<void()> then, bool loadAsked) {
    quiet_.Start(
        [](const QuietWait::Look& look) {
            // A running load may take up to loadAtMost; only when none runs does the ordinary
            // quiet rule decide. A look that still shows loading in the next callback therefore
            // means the time ran out, reported as 30 seconds.
            return look.loading ? look.waited >= loadAtMost : QuietWait::quietOrWaitedEnough(look);
        },
        [this, then = std::move(then)](const QuietWait::Look& look) {
            if (look.loading)
                return Fail("ページの読み込みが " + std::to_string(loadAtMost.count() / 1000) +
                            " 秒たっても終わりません。");
            then();
        },
        loadAsked);
}

void StepRunner::AskWhereTheFocusIs(std::function<void(KeyPage::FocusAnswer)> then) {
    page_.AskWhereTheFocusIs("", std::move(then));
}

void StepRunner::LoadChanged(KeyPage::LoadEvent event) {
    if (!running_) return;
    if (event == KeyPage::LoadEvent::failed) return Fail("ページを読み込めませんでした。");
    // The old page's element is gone; keeping it would let a later check judge typing or a key by
    // a field no longer there.
    if (event == KeyPage::LoadEvent::started) focus_.reset();
}

void StepRunner::Heard(const PageScriptMessage& message) {
    if (!running_) return;
    // A message without an element changes nothing here; that the focus was lost is learned from
    // the answers to AskWhereTheFocusIs.
    if (message.kind == PageScriptMessage::Kind::focus && message.element) {
        focusMovedThisPress_ = true;
        focus_ = message.element;
    }
}

void StepRunner::StepDone() {
    afterLine_ = steps_[next_].lineNumber;
    // next_ moves on only after the watcher returns, so that it is told of the step just finished.
    if (watch_.done) watch_.done(steps_[next_], focus_);
    if (!running_) return;
    ++next_;
    NextStep();
}

void StepRunner::Fail(const std::string& why) {
    End({.failedAt = steps_[next_], .why = why, .focus = focus_, .afterLine = afterLine_});
}

void StepRunner::End(Outcome outcome) {
    StopWaiting();
    running_ = false;
    // Moved out first, because the callback may start another run, which assigns done_. The waits
    // are dropped and running_ is false by then.
    Done done = std::move(done_);
    if (done) done(std::move(outcome));
}

}  // namespace mirunea
