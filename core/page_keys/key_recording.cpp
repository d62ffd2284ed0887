#include "core/page_keys/key_recording.h"

#include "core/script/palette.h"

namespace mirunea {

namespace {

std::string_view fixedLine(RecordedKey key) {
    switch (key) {
        case RecordedKey::shiftTab:
            return paletteLine(Command::shiftTab);
        case RecordedKey::space:
            return paletteLine(Command::space);
        case RecordedKey::altEnter:
            return paletteLine(Command::altEnter);
        default:
            return {};
    }
}

}  // namespace

void KeyRecording::endRun(RecordingStep& step) {
    if (run_ == Run::tab) step.lines.push_back(lineWithCount(Command::tab, runLength_));
    if (run_ == Run::down) step.lines.push_back(lineWithCount(Command::down, runLength_));
    run_ = Run::none;
    runLength_ = 0;
}

RecordingStep KeyRecording::afterOtherEvent() {
    RecordingStep step;
    endRun(step);
    latestWasRecordedKey_ = false;
    return step;
}

RecordingStep KeyRecording::keyPressed(RecordedKey key) {
    const Run run = key == RecordedKey::tab ? Run::tab : key == RecordedKey::down ? Run::down : Run::none;
    RecordingStep step;
    if (run == Run::none || run != run_) endRun(step);
    if (run == Run::none) {
        step.lines.emplace_back(fixedLine(key));
    } else {
        run_ = run;
        ++runLength_;
    }
    latestWasRecordedKey_ = true;
    return step;
}

RecordingStep KeyRecording::unmappedKeyPressed(const std::string& name) {
    RecordingStep step = afterOtherEvent();
    // The page never says which character: only that the key is one.
    constexpr std::string_view character = "Character";
    std::string shown = name;
    if (shown.ends_with(character))
        shown.replace(shown.size() - character.size(), character.size(), "文字キー");
    if (namedKeys_.insert(shown).second)
        step.notice = "キー「" + shown + "」は記録されません: 自動化プログラムが押せる行がありません。";
    return step;
}

RecordingStep KeyRecording::typedInto(const PageElement& field) {
    RecordingStep step = afterOtherEvent();
    if (fieldLineWritten_) return step;
    fieldLineWritten_ = true;
    const std::string_view line = typingLine(fieldKindOf(field));
    if (!line.empty()) {
        step.lines.emplace_back(line);
    } else if (namedKeys_.insert("複数行の欄への入力").second) {
        step.notice =
            "複数行の欄への入力は記録されません: 自動化プログラムが入力できるのは 1 行の欄だけです。";
    }
    return step;
}

void KeyRecording::focusMoved() {
    fieldLineWritten_ = false;
}

RecordingStep KeyRecording::clicked(const PageElement& element) {
    RecordingStep step = afterOtherEvent();
    step.lines.push_back("# クリック: " + describeElement(element));
    if (!clickWarned_) {
        clickWarned_ = true;
        step.notice =
            "クリックはコメント行として残しました: 自動化プログラムはクリックしません。"
            "キー操作に置き換えてください。";
    }
    return step;
}

RecordingStep KeyRecording::loadStarted(bool byUserAction) {
    const bool byRecordedKey = byUserAction && latestWasRecordedKey_;
    RecordingStep step = afterOtherEvent();
    if (byRecordedKey) step.lines.emplace_back(paletteLine(Command::wait));
    return step;
}

RecordingStep KeyRecording::heldBackWritten() {
    return afterOtherEvent();
}

std::string KeyRecording::status() const {
    if (run_ == Run::tab) return "記録中 — Tab " + std::to_string(runLength_) + " 回";
    if (run_ == Run::down) return "記録中 — ↓キー " + std::to_string(runLength_) + " 回";
    return "記録中";
}

}  // namespace mirunea
