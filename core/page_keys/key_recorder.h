#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/page_keys/key_page.h"
#include "core/page_keys/key_recording.h"
#include "core/page_keys/quiet_wait.h"

namespace mirunea {

// Record mode of the pane: from a fresh load of the page shown, what the user does in the page becomes
// script lines (see KeyRecording), appended as they happen, while the bar shows the recording's state
// with a stop button. The keys still go to the page; the recorder only hears what the program's page
// script tells of them, which never holds typed text.
class KeyRecorder : private KeyPage::Listener {
public:
    // Where the recording shows.
    struct Output {
        std::function<void(const std::string& line)> appendLine;
        // The bar's lasting state, e.g. "記録中 — Tab 3 回", with a stop button; called again, it updates.
        std::function<void(const std::string& status)> showState;
        std::function<void(const std::string& notice)> tell;
        std::function<void()> endState;
    };

    KeyRecorder(KeyPage& panePage, Output output);
    ~KeyRecorder();
    KeyRecorder(const KeyRecorder&) = delete;
    KeyRecorder& operator=(const KeyRecorder&) = delete;

    static constexpr const char* startLabel = "キー操作を記録";
    static constexpr const char* stopLabel = "記録を終了";

    bool Recording() const { return recording_; }
    // Loads the page shown afresh and records from there; nothing when no page is shown. A page that came
    // from a form sent cannot be loaded again: the recording starts at the script's Tai-Open page instead,
    // or not at all when the script opens none, and the bar says so.
    void Start(std::string_view scriptText);
    // Writes what is held back (a Tab or Down run) and ends the recording.
    void Stop();
    // The script is about to get a line from elsewhere: what is held back goes first.
    void LineComingFromElsewhere();

    // How long the Tabs of a run pause before its marks are drawn.
    static constexpr std::chrono::milliseconds marksPause{50};

private:
    void LoadChanged(KeyPage::LoadEvent event) override;
    void AddressChanged() override;
    void UserNavigates(const std::string& address) override;
    void Heard(const PageScriptMessage& message) override;

    void TellLoadStarted();
    void ShowState();
    void Take(const RecordingStep& step);
    void FocusReached(const ReportedElement& focused);
    void DrawMarks();
    void ForgetRunTrail();

    KeyPage& page_;
    Output output_;
    bool recording_ = false;
    // The fresh load that starts the recording is not one of the user's, nor what the user does before the
    // fresh page is quiet, as the automation program waits for it.
    bool ownLoadPending_ = false;
    bool settling_ = false;
    QuietWait quiet_;
    bool keyBeforeSettledTold_ = false;
    bool stopsBeforeTold_ = false;
    // The latest event was a Tab or Shift+Tab that reached no element the page script saw.
    std::optional<RecordedKey> tabToNowhere_;
    // Where the latest navigation that the user's own action in the page started goes, in any frame: a
    // frame may navigate by itself at the same moment, so the main frame's load is matched by its address.
    std::string addressNavigatedByUser_;
    // A load of the main frame has started; the page names its address a moment later.
    bool loadStartedUntold_ = false;
    KeyRecording rule_;
    // The elements the Tab run under way reached, for the counter's marks, and their drawing when due.
    std::vector<std::string> runTrail_;
    std::optional<KeyPage::TimerId> marksDue_;
};

}  // namespace mirunea
