#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/page_keys/key_page.h"
#include "core/page_keys/page_quiet.h"
#include "core/page_keys/script_steps.h"

namespace mirunea {

// Carries out a script's steps on a page, as the automation program does (see scriptSteps), with real
// key events and stand-in text: the program knows no account's ID or password and never asks for one.
// After each key it waits until the page has handled it, and until a load the key started has finished
// and the page is quiet again, so that the next step meets the page the automation program would.
class StepRunner : private KeyPage::Listener {
public:
    struct Outcome {
        // The step that could not be carried out, and why, for the user; nothing when all were.
        std::optional<ScriptStep> failedAt;
        std::string why;
        // Where the steps left the focus: nothing when the page itself has it.
        std::optional<ReportedElement> focus;
        // The line number of the last step carried out; 0 when none was.
        int afterLine = 0;
    };
    using Done = std::function<void(Outcome)>;

    explicit StepRunner(KeyPage& page);
    ~StepRunner();
    StepRunner(const StepRunner&) = delete;
    StepRunner& operator=(const StepRunner&) = delete;

    // Starts on the page as it is, loaded and quiet; done comes later, once. A run under way is dropped.
    void Run(std::span<const ScriptStep> steps, Done done);
    void Cancel();

    // How long a load a key started may take.
    static constexpr std::chrono::milliseconds loadAtMost{30000};
    // Long enough for any page to handle a Tab; a frame whose scripts are off never reports one.
    static constexpr std::chrono::milliseconds tabDownWait{1000};

private:
    enum class Stage { idle, pressing, settling, asking, waiting };

    void LoadChanged(KeyPage::LoadEvent event) override;
    void Heard(const PageScriptMessage& message) override;

    void NextStep();
    void StartStep(const ScriptStep& step);
    void PressNext(RecordedKey key);
    void Type(const std::string& text, bool intoPasswordField);
    // Waits until no load runs and the page is quiet (see pageQuietFor), then goes on.
    void Settle(std::function<void()> then);
    void OnSettleTick();
    void AskWhereTheFocusIs(std::function<void(KeyPage::FocusAnswer)> then);
    void StepDone();
    void Fail(const std::string& why);
    void End(Outcome outcome);
    void StopWaiting();

    KeyPage& page_;
    std::vector<ScriptStep> steps_;
    size_t next_ = 0;
    Done done_;
    Stage stage_ = Stage::idle;
    std::optional<KeyPage::TimerId> timer_;

    int afterLine_ = 0;
    // Where the focus is as the page script last told it.
    std::optional<ReportedElement> focus_;
    bool loading_ = false;

    // Of the step under way.
    int pressesLeft_ = 0;
    int pressesDone_ = 0;
    bool focusMovedThisPress_ = false;
    std::function<void(KeyPage::FocusAnswer)> afterPress_;
    std::function<void()> afterSettle_;
    KeyPage::Clock::time_point settleStartedAt_;
    KeyPage::Clock::time_point lastChangeAt_;
};

// What the steps type for an account's value: fake, and of a form a page's usual checks accept.
std::string standInFor(AccountValue value);
// Random text as a Tai-Random line asks for, made the same each time so that a count is repeatable.
std::string standInFor(const TypeRandomText& random);

}  // namespace mirunea
