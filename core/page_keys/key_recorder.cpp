#include "core/page_keys/key_recorder.h"

#include "core/page_keys/tab_counter.h"

namespace mirunea {

namespace {

std::optional<RecordedKey> recordedKeyNamed(const std::string& name) {
    if (name == "tab") return RecordedKey::tab;
    if (name == "shiftTab") return RecordedKey::shiftTab;
    if (name == "space") return RecordedKey::space;
    if (name == "altEnter") return RecordedKey::altEnter;
    if (name == "down") return RecordedKey::down;
    return std::nullopt;
}

}  // namespace

KeyRecorder::KeyRecorder(KeyPage& panePage, Output output)
    : page_(panePage), output_(std::move(output)), quiet_(panePage) {
    page_.AddListener(*this);
}

KeyRecorder::~KeyRecorder() {
    ForgetRunTrail();
    page_.RemoveListener(*this);
    if (recording_) page_.WatchForRecording(false);
}

void KeyRecorder::Start(std::string_view scriptText) {
    std::string address = page_.Address();
    if (recording_ || address.empty()) return;
    if (page_.CameFromAFormSent()) {
        // Loaded again, the page would be another (or the server's error): the script's page is fresh.
        const CountPlan plan = countPlanFor(scriptText, address, true);
        if (plan.start == CountStart::formPageWithoutScript)
            return output_.tell(formPageRecordingRefusedMessage());
        address = plan.address;
        output_.tell(formPageRecordingMessage(address));
    }
    recording_ = true;
    rule_ = {};
    ForgetRunTrail();
    addressNavigatedByUser_.clear();
    page_.WatchForRecording(true);
    ownLoadPending_ = settling_ = true;
    keyBeforeSettledTold_ = stopsBeforeTold_ = false;
    ShowState();
    page_.Load(address);
}

void KeyRecorder::Stop() {
    if (!recording_) return;
    Take(rule_.heldBackWritten());
    recording_ = false;
    ownLoadPending_ = settling_ = false;
    quiet_.Cancel();
    loadStartedUntold_ = false;
    page_.WatchForRecording(false);
    output_.endState();
}

void KeyRecorder::LineComingFromElsewhere() {
    if (recording_ && !ownLoadPending_) Take(rule_.heldBackWritten());
}

void KeyRecorder::Heard(const PageScriptMessage& message) {
    if (!recording_ || ownLoadPending_) return;
    using Kind = PageScriptMessage::Kind;
    if (settling_) {
        const bool usersDoing =
            message.kind == Kind::key || message.kind == Kind::typed || message.kind == Kind::click;
        if (usersDoing && !keyBeforeSettledTold_) {
            keyBeforeSettledTold_ = true;
            output_.tell(KeyRecording::keyBeforeSettledNotice());
        }
        return;
    }
    if (message.kind == Kind::stopsBefore && !stopsBeforeTold_) {
        stopsBeforeTold_ = true;
        output_.tell(KeyRecording::stopsInsertedBeforeNotice());
    }
    if (message.kind == Kind::pageLeft) {
        // The program's own controls never keep a Tab the page passed on during a recording.
        if (tabToNowhere_) {
            Take(rule_.focusLeftThePage(*tabToNowhere_));
            page_.TakeTheKeyboard();
        }
        tabToNowhere_.reset();
        return;
    }
    const std::optional<RecordedKey> pressed =
        message.kind == Kind::key ? recordedKeyNamed(message.pressed) : std::nullopt;
    const bool tab = pressed == RecordedKey::tab || pressed == RecordedKey::shiftTab;
    if (message.kind != Kind::changed && message.kind != Kind::stopsBefore)
        tabToNowhere_ = tab && !message.element ? pressed : std::nullopt;
    switch (message.kind) {
        case Kind::key:
            if (pressed) {
                Take(rule_.keyPressed(*pressed));
                if (message.element) FocusReached(*message.element);
            } else if (message.pressed == "unmapped" && !message.keyName.empty()) {
                Take(rule_.unmappedKeyPressed(message.keyName));
            }
            break;
        case Kind::typed:
            if (message.element) Take(rule_.typedInto(message.element->element));
            break;
        case Kind::focus:
            if (message.element) FocusReached(*message.element);
            break;
        case Kind::click:
            if (message.element) Take(rule_.clicked(message.element->element));
            break;
        default:
            break;
    }
}

void KeyRecorder::Take(const RecordingStep& step) {
    for (const std::string& line : step.lines) output_.appendLine(line);
    if (!step.notice.empty()) output_.tell(step.notice);
    if (rule_.runningTabs() == 0) {
        // The run's marks stay on the page as the run ended.
        if (marksDue_) DrawMarks();
        ForgetRunTrail();
    }
    ShowState();
}

void KeyRecorder::ShowState() {
    output_.showState(settling_ ? KeyRecording::settlingStatus() : rule_.status());
}

// A new field visit; and each Tab of a run numbers the element it reached, the running count on the
// focused one.
void KeyRecorder::FocusReached(const ReportedElement& focused) {
    rule_.focusMoved();
    if (rule_.runningTabs() == 0) return;
    runTrail_.push_back(focused.key);
    // Drawn once the Tabs pause: marks drawn at each press of a held key would hold back the next one.
    if (marksDue_) page_.CancelTimer(*marksDue_);
    marksDue_ = page_.After(marksPause, [this] {
        marksDue_.reset();
        DrawMarks();
    });
}

void KeyRecorder::DrawMarks() {
    if (marksDue_) page_.CancelTimer(*marksDue_);
    marksDue_.reset();
    page_.ShowMarks(numberedMarks(runTrail_));
}

void KeyRecorder::ForgetRunTrail() {
    if (marksDue_) page_.CancelTimer(*marksDue_);
    marksDue_.reset();
    runTrail_.clear();
}

void KeyRecorder::UserNavigates(const std::string& address) {
    addressNavigatedByUser_ = address;
}

void KeyRecorder::LoadChanged(KeyPage::LoadEvent event) {
    if (!recording_) return;
    using Event = KeyPage::LoadEvent;
    if (event == Event::started && !ownLoadPending_) {
        ForgetRunTrail();
        loadStartedUntold_ = true;
    }
    // A load to the address shown already names no new one; a redirect, commit or failure follows.
    if (event != Event::started && loadStartedUntold_) TellLoadStarted();
    // From its commit on, the fresh page is the user's to record in, once it is quiet.
    if (event == Event::committed && ownLoadPending_) {
        ownLoadPending_ = false;
        // Keys count from when the fresh page is loaded and quiet, as the automation program's first line
        // waits.
        quiet_.Start(
            QuietWait::quietOrWaitedEnough,
            [this](const QuietWait::Look&) {
                settling_ = false;
                ShowState();
            },
            true);
    }
}

void KeyRecorder::AddressChanged() {
    if (recording_ && loadStartedUntold_) TellLoadStarted();
}

void KeyRecorder::TellLoadStarted() {
    loadStartedUntold_ = false;
    const std::string address = page_.Address();
    const bool byUser = !address.empty() && addressNavigatedByUser_ == address;
    addressNavigatedByUser_.clear();
    Take(rule_.loadStarted(byUser));
}

}  // namespace mirunea
