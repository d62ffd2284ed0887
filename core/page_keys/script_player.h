#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/page_keys/key_page.h"
#include "core/page_keys/script_steps.h"
#include "core/page_keys/step_runner.h"

namespace mirunea {

// Plays a script's lines in the pane's page, as the automation program would carry them out (see
// StepRunner), at a pace the eye can follow: the user watches each key go in, sees after each line where
// the focus is (a mark labelled with the line's number) and learns at which line the script goes wrong.
// It never changes the script. Before a key that may send a form or leave the page it asks whether to go
// on, since the stand-in ID and password would reach the real site as a failed login.
class ScriptPlayer {
public:
    // Where the play shows.
    struct Output {
        // The bar's lasting state, e.g. "試し実行中 — 7 行目 Tab[5]", with a stop button.
        std::function<void(const std::string& status)> showState;
        std::function<void()> endState;
        std::function<void(const std::string& message)> tell;
        // Asks whether to go on; the answer that stops is the default.
        std::function<void(const std::string& question, std::function<void(bool goOn)> answer)> askToGoOn;
        // Selects the line in the editor.
        std::function<void(int lineNumber)> selectLine;
    };

    static constexpr StepRunner::Pace eyePace{.beforeEachKey = std::chrono::milliseconds(350),
                                              .betweenCharacters = std::chrono::milliseconds(60)};

    ScriptPlayer(KeyPage& panePage, Output output, StepRunner::Pace pace = eyePace);
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    static constexpr const char* menuLabel = "スクリプトを試す";
    static constexpr const char* stopLabel = "止める";
    static constexpr const char* holdBackLabel = "ここで止める";
    static constexpr const char* goOnLabel = "続ける";

    bool Playing() const { return playing_; }
    // Plays from the last "Tai-Open=" line at or above the caret's line (the first one when none is
    // above) to the end; the bar says why when there is nothing to play.
    void Play(std::string_view scriptText, int caretLine);
    // The user's stop: the bar says where the play stopped.
    void Stop();
    // Something else takes the page (another address, a count, a recording): the play ends, saying so.
    void EndForOther(const std::string& what);

private:
    void LineStarting(const ScriptStep& step);
    void LineDone(const ScriptStep& step, const std::optional<ReportedElement>& focus);
    void Ended(StepRunner::Outcome outcome);
    void Finish(const std::string& message);

    KeyPage& page_;
    Output output_;
    StepRunner::Pace pace_;
    StepRunner runner_;
    bool playing_ = false;
    int linesDone_ = 0;
    ScriptStep lineUnderWay_{};
    // The marks on the page shown: the element each line left the focus on, labelled with the line's
    // number.
    std::vector<PageMark> marks_;
    std::string markedPage_;
};

// What the player says, for the user.
std::string playStateText(int lineNumber, const std::string& line);
std::string playNothingToPlayMessage();
std::string playFinishedMessage(int linesDone);
std::string playFailedMessage(int lineNumber, const std::string& line, const std::string& why, int linesDone);
std::string playHeldBackMessage(int lineNumber, const std::string& line, int linesDone);
std::string playStoppedMessage(int lineNumber, const std::string& line, int linesDone);
std::string playEndedForMessage(const std::string& what, int linesDone);
std::string playGoOnQuestion(int lineNumber, const std::string& line, const std::string& focusDescribed);

}  // namespace mirunea
