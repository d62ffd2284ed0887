#include "core/page_keys/key_recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/page_keys/fake_key_page.h"

namespace {

using mirunea::KeyRecorder;
using mirunea::PageScriptMessage;
using Kind = PageScriptMessage::Kind;
using LoadEvent = mirunea::KeyPage::LoadEvent;
using namespace std::chrono_literals;

constexpr const char* address = "http://127.0.0.1:8080/login";

PageScriptMessage key(const char* pressed, const char* reached = nullptr) {
    PageScriptMessage message = FakeKeyPage::message(Kind::key);
    message.pressed = pressed;
    if (reached != nullptr) message.element = FakeKeyPage::element(reached);
    return message;
}

// Typing into an input of the type, as the page script tells it.
PageScriptMessage typed(const char* type, const char* label = "") {
    PageScriptMessage message = FakeKeyPage::message(Kind::typed);
    message.element = FakeKeyPage::element("field");
    message.element->element.type = type;
    message.element->element.label = label;
    return message;
}

// A recording of the pane's page as the bar and the script see it.
struct Recording {
    FakeKeyPage page;
    std::vector<std::string> lines;
    std::vector<std::string> notices;
    std::vector<std::string> states;
    bool ended = false;
    KeyRecorder recorder{page,
                         {.appendLine = [this](const std::string& line) { lines.push_back(line); },
                          .showState = [this](const std::string& status) { states.push_back(status); },
                          .tell = [this](const std::string& notice) { notices.push_back(notice); },
                          .endState = [this] { ended = true; }}};

    // Starts on a page shown, up to the fresh page's commit.
    void Start() {
        page.pages = {FakeKeyPage::withStops({"id", "password", "button"})};
        page.ShowAddress(address);
        recorder.Start("");
        page.Run();
    }
};

TEST(KeyRecorder, RecordsFromTheFreshLoadOfThePageShown) {
    Recording recording;
    recording.recorder.Start("");
    EXPECT_FALSE(recording.recorder.Recording()) << "no page shown";

    recording.page.pages = {FakeKeyPage::Page{}};
    recording.page.ShowAddress(address);
    recording.recorder.Start("");
    EXPECT_TRUE(recording.page.watchingForRecording);
    // A key on the old page, before the fresh one has come, is not the user's on it.
    recording.page.Tell(key("tab"));
    recording.page.Run();
    EXPECT_EQ(recording.page.loads, std::vector<std::string>{address});

    recording.page.Tell(key("tab", "id"));
    recording.page.Tell(typed("text"));
    recording.page.Tell(key("tab", "password"));
    recording.page.Tell(typed("password"));
    recording.page.Tell(typed("password"));
    recording.page.Tell(key("tab", "button"));
    recording.page.Tell(key("space"));
    EXPECT_EQ(recording.lines,
              (std::vector<std::string>{"Tab[1]", "Tai-ID", "Tab[1]", "Tai-Pass", "Tab[1]", "Space"}));
    EXPECT_EQ(recording.states.back(), mirunea::KeyRecording().status());
}

TEST(KeyRecorder, AReportedFieldTellsItsKindBeyondItsType) {
    Recording recording;
    recording.Start();
    recording.page.Tell(key("tab", "mail"));
    recording.page.Tell(typed("text", "メールアドレス"));
    EXPECT_EQ(recording.lines, (std::vector<std::string>{"Tab[1]", "Tai-mail"}));
}

TEST(KeyRecorder, APageAFormBroughtIsRecordedFromTheScriptsPage) {
    Recording recording;
    recording.page.pages = {FakeKeyPage::Page{}};
    recording.page.ShowAddress("http://127.0.0.1:8080/mypage");
    recording.page.cameFromAFormSent = true;
    recording.recorder.Start("Tab[3]\n");
    EXPECT_FALSE(recording.recorder.Recording());
    ASSERT_EQ(recording.notices.size(), 1u);
    EXPECT_EQ(recording.notices[0], mirunea::formPageRecordingRefusedMessage());

    recording.recorder.Start("Tai-Open=127.0.0.1:8080/login\nTab[3]\n");
    EXPECT_TRUE(recording.recorder.Recording());
    EXPECT_EQ(recording.page.loads, std::vector<std::string>{"http://127.0.0.1:8080/login"});
    EXPECT_EQ(recording.notices.back(), mirunea::formPageRecordingMessage("http://127.0.0.1:8080/login"));
}

// The automation program's first line waits for the page; keys before that would count stops it never
// meets, or miss ones a late banner adds.
TEST(KeyRecorder, KeysCountOnlyOnceTheFreshPageIsQuiet) {
    Recording recording;
    FakeKeyPage::Page changing = FakeKeyPage::withStops({"id", "password"});
    changing.changesFor = 1s;
    recording.page.pages = {changing};
    recording.page.ShowAddress(address);
    recording.recorder.Start("");
    recording.page.Run(500ms);
    EXPECT_EQ(recording.states.back(), mirunea::KeyRecording::settlingStatus());
    recording.page.Tell(key("tab", "id"));
    recording.page.Tell(key("tab", "password"));
    EXPECT_EQ(recording.notices, std::vector<std::string>{mirunea::KeyRecording::keyBeforeSettledNotice()});
    recording.page.Run();
    EXPECT_EQ(recording.states.back(), mirunea::KeyRecording().status());
    recording.page.Tell(key("tab", "id"));
    recording.page.Tell(FakeKeyPage::message(Kind::stopsBefore));
    recording.page.Tell(FakeKeyPage::message(Kind::stopsBefore));
    recording.recorder.Stop();
    EXPECT_EQ(recording.lines, std::vector<std::string>{"Tab[1]"});
    EXPECT_EQ(recording.notices.back(), mirunea::KeyRecording::stopsInsertedBeforeNotice());
    EXPECT_EQ(recording.notices.size(), 2u);
}

// Tab from the page's last stop goes to the program's controls: that Tab has no stop on the page.
TEST(KeyRecorder, ATabThatLeavesThePageIsNotCountedAndTheKeysGoBack) {
    Recording recording;
    recording.Start();
    recording.page.Tell(key("tab", "password"));
    recording.page.Tell(key("tab", "button"));
    recording.page.Tell(key("tab"));
    recording.page.Tell(FakeKeyPage::message(Kind::pageLeft));
    EXPECT_EQ(recording.lines, std::vector<std::string>{"Tab[2]"});
    ASSERT_FALSE(recording.notices.empty());
    EXPECT_NE(recording.notices.back().find("その Tab は書いていません"), std::string::npos)
        << recording.notices.back();
    EXPECT_EQ(recording.page.keyboardTaken, 1);

    // The focus going to a palette button after a Tab that reached a stop is no Tab leaving.
    recording.page.Tell(key("tab", "id"));
    recording.page.Tell(FakeKeyPage::message(Kind::pageLeft));
    recording.recorder.Stop();
    EXPECT_EQ(recording.lines, (std::vector<std::string>{"Tab[2]", "Tab[1]"}));
    EXPECT_EQ(recording.page.keyboardTaken, 1);
}

TEST(KeyRecorder, StopWritesTheRunHeldBackAndEndsTheWatch) {
    Recording recording;
    recording.Start();
    for (const char* reached : {"id", "password", "button"}) recording.page.Tell(key("tab", reached));
    EXPECT_TRUE(recording.lines.empty());
    EXPECT_NE(recording.states.back(), mirunea::KeyRecording().status()) << "the running count shows";
    recording.recorder.Stop();
    EXPECT_EQ(recording.lines, std::vector<std::string>{"Tab[3]"});
    EXPECT_TRUE(recording.ended);
    EXPECT_FALSE(recording.page.watchingForRecording);
    // Heard no more.
    recording.page.Tell(key("space"));
    EXPECT_EQ(recording.lines.size(), 1u);
}

TEST(KeyRecorder, ALoadTheUsersKeyStartedWaitsAndOneThePageStartedDoesNot) {
    Recording recording;
    recording.Start();
    recording.page.Tell(key("altEnter"));
    recording.page.TellUserNavigates("http://127.0.0.1:8080/welcome");
    recording.page.TellLoad(LoadEvent::started);
    recording.page.ShowAddress("http://127.0.0.1:8080/welcome");
    EXPECT_EQ(recording.lines, (std::vector<std::string>{"AltEnter", "wait[3]"}));

    // The page goes on to another by itself, while an earlier gesture's address is still known.
    recording.page.Tell(key("altEnter"));
    recording.page.TellUserNavigates("http://127.0.0.1:8080/frame-only");
    recording.page.TellLoad(LoadEvent::started);
    recording.page.ShowAddress("http://127.0.0.1:8080/elsewhere");
    EXPECT_EQ(recording.lines, (std::vector<std::string>{"AltEnter", "wait[3]", "AltEnter"}));
}

TEST(KeyRecorder, ATabRunsMarksAreDrawnOnceTheTabsPauseAndWhenTheRunEnds) {
    Recording recording;
    recording.Start();
    recording.page.Tell(key("tab", "id"));
    recording.page.Tell(key("tab", "password"));
    EXPECT_TRUE(recording.page.marksShown.empty()) << "not at each press of a held key";
    recording.page.Run(KeyRecorder::marksPause);
    using Marks = std::vector<mirunea::PageMark>;
    EXPECT_EQ(recording.page.marksShown, (std::vector<Marks>{{{"id", "1"}, {"password", "2"}}}));

    recording.page.Tell(key("tab", "button"));
    recording.page.Tell(key("space"));
    EXPECT_EQ(recording.page.marksShown.back(), (Marks{{"id", "1"}, {"password", "2"}, {"button", "3"}}));
    recording.page.Run();
    EXPECT_EQ(recording.page.marksShown.size(), 2u);
}

}  // namespace
