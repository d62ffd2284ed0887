#include "core/page_keys/key_recording.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using mirunea::KeyRecording;
using mirunea::PageElement;
using mirunea::RecordedKey;
using mirunea::RecordingStep;

using Event = std::function<RecordingStep(KeyRecording&)>;

Event key(RecordedKey pressed) {
    return [pressed](KeyRecording& recording) { return recording.keyPressed(pressed); };
}
Event unmapped(std::string name) {
    return [name](KeyRecording& recording) { return recording.unmappedKeyPressed(name); };
}
PageElement input(std::string type, std::string name = "") {
    PageElement field;
    field.tag = "input";
    field.type = std::move(type);
    field.name = std::move(name);
    return field;
}
PageElement textArea() {
    PageElement field;
    field.tag = "textarea";
    return field;
}
Event typed(PageElement field) {
    return [field](KeyRecording& recording) { return recording.typedInto(field); };
}
Event focusMoved() {
    return [](KeyRecording& recording) {
        recording.focusMoved();
        return RecordingStep{};
    };
}
Event load(bool byUserAction) {
    return [byUserAction](KeyRecording& recording) { return recording.loadStarted(byUserAction); };
}
Event click(std::string tag, std::string text) {
    return [tag, text](KeyRecording& recording) {
        PageElement element;
        element.tag = tag;
        element.text = text;
        return recording.clicked(element);
    };
}

const Event tab = key(RecordedKey::tab);
const Event down = key(RecordedKey::down);

struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<std::string> lines;  // all lines appended, the recording's end included
};

// Every line the events append, in order, and the bar's notices.
std::vector<std::string> linesOf(const std::vector<Event>& events,
                                 std::vector<std::string>* notices = nullptr) {
    KeyRecording recording;
    std::vector<std::string> lines;
    auto take = [&](const RecordingStep& step) {
        lines.insert(lines.end(), step.lines.begin(), step.lines.end());
        if (notices && !step.notice.empty()) notices->push_back(step.notice);
    };
    for (const Event& event : events) take(event(recording));
    take(recording.heldBackWritten());
    return lines;
}

TEST(KeyRecording, AppendsTheLinesOfWhatWasDone) {
    const Case cases[] = {
        {"nothing", {}, {}},
        {"a Tab run is one line, written when it ends", {tab, tab, tab}, {"Tab[3]"}},
        {"Shift+Tab ends a Tab run",
         {tab, tab, key(RecordedKey::shiftTab), tab},
         {"Tab[2]", "ShiftTab", "Tab[1]"}},
        {"each press of Space, Shift+Tab or Alt+Enter is a line",
         {key(RecordedKey::space), key(RecordedKey::space), key(RecordedKey::shiftTab),
          key(RecordedKey::altEnter)},
         {"Space", "Space", "ShiftTab", "AltEnter"}},
        {"a Down run holds its count in the bracket",
         {tab, down, down, down, tab},
         {"Tab[1]", "Tai-Vkdown[3]", "Tab[1]"}},
        {"login form",
         {tab, tab, focusMoved(), typed(input("text")), typed(input("text")), tab, focusMoved(),
          typed(input("password")), key(RecordedKey::altEnter), load(true)},
         {"Tab[2]", "Tai-ID", "Tab[1]", "Tai-Pass", "AltEnter", "wait[3]"}},
        {"e-mail and one-line kinds",
         {focusMoved(), typed(input("email")), focusMoved(), typed(input("search"))},
         {"Tai-mail", "Tai-ID"}},
        {"a mail field that its type does not tell",
         {focusMoved(), typed(input("text", "mail_address")), focusMoved(), typed(input("text", "login_id"))},
         {"Tai-mail", "Tai-ID"}},
        {"one line per field visit, another visit of the same kind is another line",
         {focusMoved(), typed(input("text")), typed(input("text")), focusMoved(), typed(input("text"))},
         {"Tai-ID", "Tai-ID"}},
        {"typing in a field ends a Down run",
         {down, down, typed(input("text"))},
         {"Tai-Vkdown[2]", "Tai-ID"}},
        {"a multi-line field gives no line", {focusMoved(), typed(textArea()), tab}, {"Tab[1]"}},
        {"an unmapped key ends a run and adds nothing", {tab, unmapped("Escape"), tab}, {"Tab[1]", "Tab[1]"}},
        {"a load ends a run; no wait when the page loaded by itself", {tab, tab, load(false)}, {"Tab[2]"}},
        {"no wait after a load that follows an unmapped key",
         {key(RecordedKey::space), unmapped("Enter"), load(true)},
         {"Space"}},
        {"no wait after a click's load", {click("a", "次へ"), load(true)}, {"# クリック: 「次へ」のリンク"}},
        {"a wait after a key's line even when a run was held",
         {tab, key(RecordedKey::space), load(true), tab},
         {"Tab[1]", "Space", "wait[3]", "Tab[1]"}},
        {"a click ends a run and is a comment",
         {tab, tab, click("button", "送信"), tab},
         {"Tab[2]", "# クリック: 「送信」ボタン", "Tab[1]"}},
    };
    for (const Case& c : cases) EXPECT_EQ(linesOf(c.events), c.lines) << c.name;
}

TEST(KeyRecording, TheBarNamesEachUnmappedKeyAndWarnsOfClicksOnce) {
    std::vector<std::string> notices;
    linesOf({unmapped("Escape"), unmapped("Enter"), unmapped("Escape"), click("a", "x"), click("a", "y"),
             typed(textArea()), focusMoved(), typed(textArea())},
            &notices);
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_NE(notices[0].find("Escape"), std::string::npos);
    EXPECT_NE(notices[1].find("Enter"), std::string::npos);
    EXPECT_NE(notices[2].find("クリック"), std::string::npos);
    EXPECT_NE(notices[3].find("複数行"), std::string::npos);
}

// A page that changes with no line for it is told each time, since the script meets the wrong page after.
TEST(KeyRecording, EveryLoadNoLineStartedIsToldWithWhatToUseInstead) {
    std::vector<std::string> notices;
    linesOf({unmapped("Enter"), load(true), unmapped("Enter"), load(true), click("a", "次へ"), load(true),
             load(false), key(RecordedKey::altEnter), load(true)},
            &notices);
    ASSERT_EQ(notices.size(), 6u);
    EXPECT_NE(notices[0].find("キー「Enter」は記録されません"), std::string::npos) << notices[0];
    for (const int load : {1, 2}) {
        EXPECT_NE(notices[load].find("キー「Enter」でページが読み込まれましたが"), std::string::npos)
            << notices[load];
        EXPECT_NE(notices[load].find("AltEnter"), std::string::npos) << notices[load];
    }
    EXPECT_NE(notices[3].find("クリックはコメント行として残しました"), std::string::npos) << notices[3];
    EXPECT_NE(notices[4].find("クリックでページが読み込まれました"), std::string::npos) << notices[4];
    EXPECT_NE(notices[5].find("ページが自分で別のページを読み込みました"), std::string::npos) << notices[5];
}

TEST(KeyRecording, ACharacterKeyIsNamedAsOneNeverByItsCharacter) {
    std::vector<std::string> notices;
    linesOf({unmapped("Ctrl+Character"), unmapped("Ctrl+Character"), unmapped("Alt+Character")}, &notices);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0], "キー「Ctrl+文字キー」は記録されません: 自動化プログラムが押せる行がありません。");
    EXPECT_NE(notices[1].find("「Alt+文字キー」"), std::string::npos);
}

TEST(KeyRecording, TheStatusShowsTheRunningCount) {
    KeyRecording recording;
    EXPECT_EQ(recording.status(), "記録中");
    for (int press = 0; press < 4; ++press) recording.keyPressed(RecordedKey::tab);
    EXPECT_EQ(recording.runningTabs(), 4);
    EXPECT_NE(recording.status().find("Tab 4"), std::string::npos);
    EXPECT_EQ(recording.heldBackWritten().lines, std::vector<std::string>{"Tab[4]"});
    EXPECT_EQ(recording.runningTabs(), 0);
    EXPECT_EQ(recording.status(), "記録中");
}

}  // namespace
