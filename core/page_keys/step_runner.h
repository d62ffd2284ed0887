#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/page_keys/key_page.h"
#include "core/page_keys/quiet_wait.h"
#include "core/page_keys/script_steps.h"
#include "core/page_keys/tab_press.h"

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
        // The watcher chose not to go on at failedAt, which did nothing wrong.
        bool heldBack = false;
    };
    using Done = std::function<void(Outcome)>;

    // How fast the steps go: at once out of sight, at a pace the eye can follow where the user watches.
    struct Pace {
        std::chrono::milliseconds beforeEachKey{0};
        std::chrono::milliseconds betweenCharacters{0};  // 0 types a step's text at once
    };
    // What a watcher of the run hears; each may be empty.
    struct Watch {
        std::function<void(const ScriptStep&)> starting;
        std::function<void(const ScriptStep&, const std::optional<ReportedElement>& focus)> done;
        // The step's key may send a form or leave the page (see maySendOrLeave): the run goes on once
        // answered true, and ends held back at the step when answered false.
        std::function<void(const ScriptStep&, const ReportedElement& focus, std::function<void(bool goOn)>)>
            beforeLeaving;
    };

    explicit StepRunner(KeyPage& page);
    ~StepRunner();
    StepRunner(const StepRunner&) = delete;
    StepRunner& operator=(const StepRunner&) = delete;

    // Starts on the page as it is, loaded and quiet; done comes later, once. A run under way is dropped.
    void Run(std::span<const ScriptStep> steps, Done done);
    void Run(std::span<const ScriptStep> steps, Done done, Watch watch, Pace pace);
    void Cancel();

    // How long a load a key started may take.
    static constexpr std::chrono::milliseconds loadAtMost{30000};

private:
    void LoadChanged(KeyPage::LoadEvent event) override;
    void Heard(const PageScriptMessage& message) override;

    void NextStep();
    void StartStep(const ScriptStep& step);
    void PressNext(RecordedKey key, int times);
    void PressOnce(RecordedKey key, int times);
    // Space and Alt+Enter act on the focused element: what they would do there is looked at first.
    void PressOnElement(RecordedKey key);
    // The account's value, or random text when there is none.
    void Type(const std::string& text, std::optional<AccountValue> value);
    void TypeFrom(const std::string& text, size_t at);
    void AfterPause(std::chrono::milliseconds pause, std::function<void()> then);
    // Waits until no load runs and the page is quiet (see QuietWait), then goes on.
    void Settle(std::function<void()> then, bool loadAsked = false);
    void AskWhereTheFocusIs(std::function<void(KeyPage::FocusAnswer)> then);
    void StepDone();
    void Fail(const std::string& why);
    void End(Outcome outcome);
    void StopWaiting();

    KeyPage& page_;
    std::vector<ScriptStep> steps_;
    size_t next_ = 0;
    Done done_;
    Watch watch_;
    Pace pace_;
    bool running_ = false;
    std::optional<KeyPage::TimerId> timer_;

    int afterLine_ = 0;
    // Where the focus is as the page script last told it.
    std::optional<ReportedElement> focus_;
    QuietWait quiet_;
    TabPress tabPress_;

    // Of the step under way.
    int pressesDone_ = 0;
    bool focusMovedThisPress_ = false;
};

// What the steps type for an account's value: fake, and of a form a page's usual checks accept.
std::string standInFor(AccountValue value);
// Random text as a Tai-Random line asks for, made the same each time so that a count is repeatable.
std::string standInFor(const TypeRandomText& random);

}  // namespace mirunea
