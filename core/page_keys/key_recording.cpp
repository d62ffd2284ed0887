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

constexpr char formPage[] = "表示中のページはフォームを送って出たページで、読み込み直せません: ";

std::string formPageRecordingMessage(const std::string& startAddress) {
    return formPage + std::string("スクリプトの Tai-Open の行のページ (") + startAddress +
           ") から記録します。";
}

std::string formPageRecordingRefusedMessage() {
    return formPage + std::string("スクリプトに Tai-Open の行がないので記録を始められません。");
}

void KeyRecording::endRun(RecordingStep& step) {
    // A run the page left at its first Tab has nothing to write.
    if (run_ == Run::tab && runLength_ > 0) step.lines.push_back(lineWithCount(Command::tab, runLength_));
    if (run_ == Run::down) step.lines.push_back(lineWithCount(Command::down, runLength_));
    run_ = Run::none;
    runLength_ = 0;
}

RecordingStep KeyRecording::afterOtherEvent() {
    RecordingStep step;
    endRun(step);
    latest_ = Latest::other;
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
    latest_ = Latest::recordedKey;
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
    latest_ = Latest::unmappedKey;
    latestUnmappedKey_ = shown;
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
    latest_ = Latest::click;
    if (!clickWarned_) {
        clickWarned_ = true;
        step.notice =
            "クリックはコメント行として残しました: 自動化プログラムはクリックしません。"
            "キー操作に置き換えてください。";
    }
    return step;
}

RecordingStep KeyRecording::loadStarted(bool byUserAction) {
    const Latest latest = latest_;
    RecordingStep step = afterOtherEvent();
    constexpr char thenWait[] = "その後に wait[3] を入れてください。";
    if (!byUserAction) {
        step.notice =
            std::string(
                "ページが自分で別のページを読み込みました: 自動化プログラムでも同じなら、続く行の前に ") +
            "wait[3] が要るかもしれません。";
    } else if (latest == Latest::recordedKey) {
        step.lines.emplace_back(paletteLine(Command::wait));
    } else if (latest == Latest::unmappedKey) {
        step.notice = "キー「" + latestUnmappedKey_ +
                      "」でページが読み込まれましたが、記録されていません: フォームを送るなら AltEnter "
                      "か、送信ボタンで " +
                      "Space を使い、" + thenWait;
    } else if (latest == Latest::click) {
        step.notice =
            std::string("クリックでページが読み込まれましたが、自動化プログラムはクリックしません: ") +
            "リンクやボタンにフォーカスを移して Space などに置き換え、" + thenWait;
    }
    return step;
}

RecordingStep KeyRecording::focusLeftThePage(RecordedKey byKey) {
    if (byKey == RecordedKey::tab && run_ == Run::tab) --runLength_;
    RecordingStep step = afterOtherEvent();
    step.notice =
        byKey == RecordedKey::tab
            ? std::string(
                  "Tab でフォーカスがページの外に出ました: ページに止まる所がないので、その Tab "
                  "は書いていません。")
            : std::string(
                  "Shift+Tab でフォーカスがページの外に出ました: 最後の ShiftTab の行は消してください。");
    step.notice += "フォーカスはページに戻しました (続きの Tab はページの先頭から進みます)。";
    return step;
}

RecordingStep KeyRecording::heldBackWritten() {
    return afterOtherEvent();
}

std::string KeyRecording::settlingStatus() {
    return "記録の準備中 — ページが落ち着くのを待っています";
}

std::string KeyRecording::keyBeforeSettledNotice() {
    return std::string(
               "記録の準備ができる前にキーが押されました: "
               "そのキーは記録されず、ページのフォーカスは動いています。") +
           "記録を終了して、ページが落ち着いてからもう一度始めてください。";
}

std::string KeyRecording::stopsInsertedBeforeNotice() {
    return std::string(
               "ページがフォーカスより前に Tab で止まる要素を後から加えました (バナーやお知らせなど): ") +
           "自動化プログラムはページが落ち着いてから Tab を押すので、数が合わないことがあります。" +
           "その前に wait[3] の行を入れるか、Tab 数を数え直してください。";
}

std::string KeyRecording::status() const {
    if (run_ == Run::tab) return "記録中 — Tab " + std::to_string(runLength_) + " 回";
    if (run_ == Run::down) return "記録中 — ↓キー " + std::to_string(runLength_) + " 回";
    return "記録中";
}

}  // namespace mirunea
