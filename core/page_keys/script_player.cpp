#include "core/page_keys/script_player.h"

#include "core/page_keys/page_element.h"

namespace mirunea {

namespace {

std::string lineNamed(int lineNumber, const std::string& line) {
    return std::to_string(lineNumber) + " 行目「" + line + "」";
}

std::string linesDoneText(int linesDone) {
    return "（" + std::to_string(linesDone) + " 行を実行）";
}

}  // namespace

std::string playStateText(int lineNumber, const std::string& line) {
    return "試し実行中 — " + std::to_string(lineNumber) + " 行目 " + line;
}

std::string playNothingToPlayMessage() {
    return "試すには、スクリプトに Tai-Open= の行が要ります。最初の行で開くページから実行します。";
}

std::string playFinishedMessage(int linesDone) {
    return "試し実行が終わりました: " + std::to_string(linesDone) +
           " 行を実行し、思いどおりにならなかった行はありません。";
}

std::string playFailedMessage(int lineNumber, const std::string& line, const std::string& why,
                              int linesDone) {
    return "試し実行は " + lineNamed(lineNumber, line) + "で止まりました: " + why + linesDoneText(linesDone);
}

std::string playHeldBackMessage(int lineNumber, const std::string& line, int linesDone) {
    return "試し実行を " + lineNamed(lineNumber, line) + "の前で止めました" + linesDoneText(linesDone) + "。";
}

std::string playStoppedMessage(int lineNumber, const std::string& line, int linesDone) {
    return "試し実行を " + lineNamed(lineNumber, line) + "の途中で止めました" + linesDoneText(linesDone) +
           "。";
}

std::string playEndedForMessage(const std::string& what, int linesDone) {
    return what + "ので、試し実行を終えました" + linesDoneText(linesDone) + "。";
}

std::string playGoOnQuestion(int lineNumber, const std::string& line, const std::string& focusDescribed) {
    return lineNamed(lineNumber, line) + "は" + focusDescribed +
           "を押して、フォームを送信するかページを移ります。試しの ID とパスワードが本物のサイトに届き、" +
           "ログインの失敗として数えられます (何度か失敗するとアカウントをロックするサイトもあります)。" +
           "続けますか?";
}

ScriptPlayer::ScriptPlayer(KeyPage& panePage, Output output, StepRunner::Pace pace)
    : page_(panePage), output_(std::move(output)), pace_(pace), runner_(panePage) {}

ScriptPlayer::~ScriptPlayer() {
    if (playing_) page_.WatchForPlaying(false);
}

void ScriptPlayer::Play(std::string_view scriptText, int caretLine) {
    if (playing_) return;
    const std::vector<ScriptStep> steps = scriptSteps(scriptText);
    const std::span<const ScriptStep> run = runFromLine(steps, caretLine);
    if (run.empty()) return output_.tell(playNothingToPlayMessage());
    playing_ = true;
    linesDone_ = 0;
    marks_.clear();
    markedPage_.clear();
    page_.WatchForPlaying(true);
    page_.TakeTheKeyboard();
    runner_.Run(
        run, [this](StepRunner::Outcome outcome) { Ended(std::move(outcome)); },
        {.starting = [this](const ScriptStep& step) { LineStarting(step); },
         .done = [this](const ScriptStep& step,
                        const std::optional<ReportedElement>& focus) { LineDone(step, focus); },
         .beforeLeaving =
             [this](const ScriptStep& step, const ReportedElement& focus, std::function<void(bool)> goOn) {
                 output_.askToGoOn(
                     playGoOnQuestion(step.lineNumber, step.line, describeElement(focus.element)),
                     std::move(goOn));
             }},
        pace_);
}

void ScriptPlayer::LineStarting(const ScriptStep& step) {
    lineUnderWay_ = step;
    output_.showState(playStateText(step.lineNumber, step.line));
}

// The marks tell the script's way through the page shown: a line on another page starts them anew.
void ScriptPlayer::LineDone(const ScriptStep& step, const std::optional<ReportedElement>& focus) {
    ++linesDone_;
    if (page_.Address() != markedPage_) {
        marks_.clear();
        markedPage_ = page_.Address();
    }
    if (!focus) return;
    marks_.push_back({focus->key, std::to_string(step.lineNumber)});
    page_.ShowMarks(marks_);
}

void ScriptPlayer::Ended(StepRunner::Outcome outcome) {
    if (!outcome.failedAt) return Finish(playFinishedMessage(linesDone_));
    const ScriptStep& at = *outcome.failedAt;
    output_.selectLine(at.lineNumber);
    if (outcome.heldBack) return Finish(playHeldBackMessage(at.lineNumber, at.line, linesDone_));
    Finish(playFailedMessage(at.lineNumber, at.line, outcome.why, linesDone_));
}

void ScriptPlayer::Stop() {
    if (!playing_) return;
    runner_.Cancel();
    Finish(playStoppedMessage(lineUnderWay_.lineNumber, lineUnderWay_.line, linesDone_));
}

void ScriptPlayer::EndForOther(const std::string& what) {
    if (!playing_) return;
    runner_.Cancel();
    Finish(playEndedForMessage(what, linesDone_));
}

void ScriptPlayer::Finish(const std::string& message) {
    playing_ = false;
    page_.WatchForPlaying(false);
    output_.endState();
    output_.tell(message);
}

}  // namespace mirunea
