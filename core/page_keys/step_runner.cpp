#include "core/page_keys/step_runner.h"

#include <type_traits>

#include "core/page_keys/field_kind.h"

namespace mirunea {

namespace {

bool movesTheFocus(RecordedKey key) {
    return key == RecordedKey::tab || key == RecordedKey::shiftTab;
}

// Why typing cannot go where the focus is.
std::string notTheField(const std::optional<ReportedElement>& focus, const std::string& isNot) {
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
    for (int i = 0; i < random.minLength; ++i) text += static_cast<char>('a' + i % 26);
    return text;
}

StepRunner::StepRunner(KeyPage& page) : page_(page) {
    page_.AddListener(*this);
}

StepRunner::~StepRunner() {
    StopWaiting();
    page_.RemoveListener(*this);
}

void StepRunner::Run(std::span<const ScriptStep> steps, Done done) {
    Cancel();
    steps_.assign(steps.begin(), steps.end());
    next_ = 0;
    done_ = std::move(done);
    afterLine_ = 0;
    AskWhereTheFocusIs([this](KeyPage::FocusAnswer answer) {
        focus_ = answer.focused;
        NextStep();
    });
}

void StepRunner::Cancel() {
    StopWaiting();
    stage_ = Stage::idle;
    done_ = nullptr;
}

void StepRunner::StopWaiting() {
    if (timer_) page_.CancelTimer(*timer_);
    timer_.reset();
    page_.CancelQuestions();
}

void StepRunner::NextStep() {
    if (next_ == steps_.size())
        return End({.failedAt = std::nullopt, .why = {}, .focus = focus_, .afterLine = afterLine_});
    StartStep(steps_[next_]);
}

void StepRunner::StartStep(const ScriptStep& step) {
    std::visit(
        [&](const auto& action) {
            using Action = std::decay_t<decltype(action)>;
            if constexpr (std::is_same_v<Action, OpenPage>) {
                loading_ = true;
                page_.Load(action.address);
                Settle([this] {
                    AskWhereTheFocusIs([this](KeyPage::FocusAnswer answer) {
                        focus_ = answer.focused;
                        StepDone();
                    });
                });
            } else if constexpr (std::is_same_v<Action, PressKey>) {
                pressesLeft_ = action.times;
                pressesDone_ = 0;
                PressNext(action.key);
            } else if constexpr (std::is_same_v<Action, TypeAccountValue>) {
                Type(standInFor(action.value), action.value == AccountValue::password);
            } else if constexpr (std::is_same_v<Action, TypeRandomText>) {
                Type(standInFor(action), false);
            } else if constexpr (std::is_same_v<Action, WaitSeconds>) {
                stage_ = Stage::waiting;
                timer_ = page_.After(std::chrono::seconds(action.seconds), [this] {
                    timer_.reset();
                    StepDone();
                });
            } else {
                Fail(action.why);
            }
        },
        step.action);
}

void StepRunner::PressNext(RecordedKey key) {
    if (pressesLeft_ == 0) return StepDone();
    --pressesLeft_;
    ++pressesDone_;
    focusMovedThisPress_ = false;
    const std::optional<ReportedElement> before = focus_;
    const auto judge = [this, key, before](KeyPage::FocusAnswer answer) {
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
            if (before && !answer.focused) return Fail(press + " でフォーカスがページの外に出ました。");
            return Fail(press + " を押してもフォーカスが動きませんでした。");
        }
        PressNext(key);
    };
    page_.Press(key);
    if (movesTheFocus(key)) {
        stage_ = Stage::pressing;
        afterPress_ = judge;
        timer_ = page_.After(tabDownWait, [this] {
            timer_.reset();
            AskWhereTheFocusIs(std::move(afterPress_));
        });
    } else {
        Settle([this, judge] { AskWhereTheFocusIs(judge); });
    }
}

void StepRunner::Type(const std::string& text, bool intoPasswordField) {
    AskWhereTheFocusIs([this, text, intoPasswordField](KeyPage::FocusAnswer answer) {
        if (!answer.focused) focus_.reset();
        const FieldKind kind = focus_ ? fieldKindOf(focus_->element) : FieldKind::none;
        if (intoPasswordField && kind != FieldKind::password)
            return Fail(notTheField(focus_, "はパスワード欄ではありません。"));
        if (kind == FieldKind::none) return Fail(notTheField(focus_, "は文字を入力する欄ではありません。"));
        page_.Type(text);
        Settle([this] { StepDone(); });
    });
}

void StepRunner::Settle(std::function<void()> then) {
    stage_ = Stage::settling;
    afterSettle_ = std::move(then);
    settleStartedAt_ = lastChangeAt_ = page_.Now();
    timer_ = page_.After(pageQuietLook, [this] { OnSettleTick(); });
}

void StepRunner::OnSettleTick() {
    timer_.reset();
    const KeyPage::Clock::time_point now = page_.Now();
    if (loading_ && now - settleStartedAt_ >= loadAtMost)
        return Fail("ページの読み込みが " + std::to_string(loadAtMost.count() / 1000) +
                    " 秒たっても終わりません。");
    if (loading_ || now - lastChangeAt_ < pageQuietFor) {
        timer_ = page_.After(pageQuietLook, [this] { OnSettleTick(); });
        return;
    }
    stage_ = Stage::asking;
    std::function<void()> then = std::move(afterSettle_);
    then();
}

void StepRunner::AskWhereTheFocusIs(std::function<void(KeyPage::FocusAnswer)> then) {
    stage_ = Stage::asking;
    page_.AskWhereTheFocusIs("", std::move(then));
}

void StepRunner::LoadChanged(KeyPage::LoadEvent event) {
    if (stage_ == Stage::idle) return;
    if (event == KeyPage::LoadEvent::failed) return Fail("ページを読み込めませんでした。");
    if (event == KeyPage::LoadEvent::started) {
        loading_ = true;
        focus_.reset();
    } else if (event == KeyPage::LoadEvent::finished) {
        loading_ = false;
    }
    lastChangeAt_ = page_.Now();
}

void StepRunner::Heard(const PageScriptMessage& message) {
    using Kind = PageScriptMessage::Kind;
    if (stage_ == Stage::idle) return;
    if (message.kind == Kind::changed || message.kind == Kind::focus) lastChangeAt_ = page_.Now();
    if (message.kind == Kind::focus && message.element) {
        focusMovedThisPress_ = true;
        focus_ = message.element;
    }
    if (message.kind == Kind::tabDown && stage_ == Stage::pressing && timer_) {
        page_.CancelTimer(*timer_);
        timer_.reset();
        AskWhereTheFocusIs(std::move(afterPress_));
    }
}

void StepRunner::StepDone() {
    afterLine_ = steps_[next_].lineNumber;
    ++next_;
    NextStep();
}

void StepRunner::Fail(const std::string& why) {
    End({.failedAt = steps_[next_], .why = why, .focus = focus_, .afterLine = afterLine_});
}

void StepRunner::End(Outcome outcome) {
    StopWaiting();
    stage_ = Stage::idle;
    Done done = std::move(done_);
    if (done) done(std::move(outcome));
}

}  // namespace mirunea
