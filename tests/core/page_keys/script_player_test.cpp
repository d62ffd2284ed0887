/*
 * Plays key scripts against a fake page and checks what the user is shown, told and asked, and
 * which keys may send a form or type a space. Play joins the two sides: the player acts on the
 * page and reports through callbacks, whose calls are recorded. A test starts a play, lets the
 * page's time run, then compares the records with what the page received. The Tab counts rest on
 * the fake login page's focus order: from the top, two presses reach a link, three the ID field,
 * four the password field, and the seventh leaves the page.
 */
#include "core/page_keys/script_player.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/page_keys/key_effect.h"
#include "tests/core/page_keys/fake_key_page.h"

namespace {

using mirunea::ScriptPlayer;
using namespace std::chrono_literals;

const char* const login =
    "Tai-Open=http://127.0.0.1:8080/login\r\nTab[3]\r\nTai-ID\r\nTab[1]\r\nTai-Pass\r\nTab[1]\r\nSpace\r\n";

// A play in a pane, with what it showed; each question to go on gets the answer in goOn.
struct Play {
    FakeKeyPage page;
    std::vector<std::string> states;
    std::vector<std::string> told;
    std::vector<std::string> questions;
    std::vector<int> selected;
    // True from a showState until the next endState; still true after a play would mean the state
    // was left on show.
    bool inState = false;
    // Read when the answer is given, not when the question is asked, so a test may set it at any
    // time before that.
    bool goOn = true;
    // Declared last because it takes the page and its callbacks write to the members above, which
    // are therefore built before it and destroyed after it. The callbacks hold `this`, so a Play
    // must stay where it was built and not be copied or moved.
    ScriptPlayer player{page,
                        {.showState =
                             [this](const std::string& state) {
                                 states.push_back(state);
                                 inState = true;
                             },
                         .endState = [this] { inState = false; },
                         .tell = [this](const std::string& message) { told.push_back(message); },
                         .askToGoOn =
                             [this](const std::string& question, std::function<void(bool)> answer) {
                                 questions.push_back(question);
                                 // The answer arrives two seconds after askToGoOn has returned, so
                                 // the player has to hold the key back while it has no answer yet.
                                 page.After(2s, [this, answer] { answer(goOn); });
                             },
                         .selectLine = [this](int line) { selected.push_back(line); }}};

    explicit Play(FakeKeyPage::Page shown) { page.pages = {std::move(shown)}; }
    // Starting the play is not enough: the steps happen while the page's time runs, so the records
    // are complete only after page.Run. A script played this way has to fit into the 120 s.
    void Run(const std::string& script, int caretLine = 1) {
        player.Play(script, caretLine);
        page.Run(120s);
    }
    // What was typed into the element, character by character as the player types.
    std::string typedInto(const std::string& key) const {
        // Entries for other elements are skipped and the rest joined in typing order; an element
        // that got nothing gives an empty string.
        std::string text;
        for (const auto& [into, typed] : page.typed)
            if (into == key) text += typed;
        return text;
    }
};

TEST(ScriptPlayer, PlaysALoginToItsEndShowingEachLineAndWhereItLeftTheFocus) {
    Play play(fakeLoginPage());
    play.Run(login);
    EXPECT_EQ(play.page.loads, std::vector<std::string>{"http://127.0.0.1:8080/login"});
    EXPECT_EQ(play.states.front(), "試し実行中 — 1 行目 Tai-Open=http://127.0.0.1:8080/login");
    EXPECT_EQ(play.states.back(), "試し実行中 — 7 行目 Space");
    EXPECT_EQ(play.typedInto("id"), mirunea::standInFor(mirunea::AccountValue::id));
    EXPECT_EQ(play.typedInto("pass"), mirunea::standInFor(mirunea::AccountValue::password));
    // Each line's focus, on the login page; the page after sending starts the marks anew.
    ASSERT_GE(play.page.marksShown.size(), 2u);
    // A mark pairs an element's key with a script line. The ID field carries 2 because Tab[3]
    // ended there, and 3 because typing left the focus where it was.
    EXPECT_EQ(play.page.marksShown[1], (std::vector<mirunea::PageMark>{{"id", "2"}, {"id", "3"}}));
    EXPECT_EQ(play.questions.size(), 1u);
    EXPECT_EQ(play.page.loads.size(), 1u);
    EXPECT_FALSE(play.inState);
    EXPECT_FALSE(play.page.watchingForPlaying);
    EXPECT_TRUE(play.selected.empty());
    ASSERT_EQ(play.told.size(), 1u);
    EXPECT_EQ(play.told[0], mirunea::playFinishedMessage(7));
}

// Keys go in one by one, at the eye's pace, and each character of a stand-in on its own.
TEST(ScriptPlayer, PressesEachKeyAtAPaceTheEyeCanFollow) {
    Play play(fakeLoginPage());
    play.Run("Tai-Open=x\nTab[3]\nTai-ID\n");
    // Tab[3] has to arrive as three separate presses; the check also guards the two indexes read
    // next.
    ASSERT_EQ(play.page.tabPresses.size(), 3u);
    EXPECT_GE(play.page.tabPresses[1] - play.page.tabPresses[0], ScriptPlayer::eyePace.beforeEachKey);
    EXPECT_EQ(play.page.typed.size(), mirunea::standInFor(mirunea::AccountValue::id).size());
}

struct WrongLine {
    const char* what;
    const char* script;
    int line;
    const char* why;  // a part of the message
};

// GoogleTest finds this through argument-dependent lookup and names a failing case with it instead
// of printing the struct's bytes, so it has to stay in the namespace of WrongLine.
void PrintTo(const WrongLine& c, std::ostream* out) {
    *out << c.what;
}

class ScriptPlayerStops : public testing::TestWithParam<WrongLine> {};

// A stopped play reports once: one line selected, one message that holds both that line's number
// and the reason, and no state left on show.
TEST_P(ScriptPlayerStops, AtTheWrongLineSelectingItAndSayingWhatHappened) {
    const WrongLine& c = GetParam();
    Play play(fakeLoginPage());
    play.Run(c.script);
    EXPECT_EQ(play.selected, std::vector<int>{c.line});
    ASSERT_EQ(play.told.size(), 1u);
    EXPECT_NE(play.told[0].find(std::to_string(c.line) + " 行目"), std::string::npos) << play.told[0];
    EXPECT_NE(play.told[0].find(c.why), std::string::npos) << play.told[0];
    EXPECT_FALSE(play.inState);
}

INSTANTIATE_TEST_SUITE_P(
    , ScriptPlayerStops,
    testing::Values(WrongLine{"a count one too many", "Tai-Open=x\nTab[4]\nTai-ID\n", 3,
                              "パスワード欄「pass」に ID を入力"},
                    WrongLine{"a count one too few", "Tai-Open=x\nTab[2]\nTai-ID\n", 3, "リンク"},
                    WrongLine{"a placeholder left in", "Tai-Open=x\nTab[*]\nTai-ID\n", 2, "Tab[*]"},
                    WrongLine{"the password where the ID field has the focus",
                              "Tai-Open=x\nTab[3]\nTai-Pass\n", 3, "パスワード欄ではありません"},
                    WrongLine{"Space in a text field", "Tai-Open=x\nTab[3]\nSpace\n", 3, "空白を入力します"},
                    WrongLine{"Tab past the page's end", "Tai-Open=x\nTab[7]\n", 2, "ページの外に出ました"},
                    WrongLine{"a line the automation program does not know", "Tai-Open=x\nTab[3]\nTai-Name\n",
                              3, "知られていません"}));

// The stand-ins would reach the real site as a failed login: nothing is sent until the user says so, and
// not going on ends the play there.
TEST(ScriptPlayer, AsksBeforeAKeyThatSendsTheFormAndSendsNothingWithoutYes) {
    Play play(fakeLoginPage());
    play.goOn = false;
    play.Run(login);
    ASSERT_EQ(play.questions.size(), 1u);
    EXPECT_NE(play.questions[0].find("7 行目「Space」"), std::string::npos) << play.questions[0];
    EXPECT_EQ(play.page.Address(), "http://127.0.0.1:8080/login");
    EXPECT_EQ(play.page.keysPressed.back(), mirunea::RecordedKey::tab);
    EXPECT_EQ(play.selected, std::vector<int>{7});
    EXPECT_EQ(play.told, std::vector<std::string>{mirunea::playHeldBackMessage(7, "Space", 6)});
}

TEST(ScriptPlayer, PlaysFromTheLastOpenAtOrAboveTheCaret) {
    Play play(fakeLoginPage());
    const std::string script = "Tai-Open=http://one/\nTab[1]\nTai-Open=http://two/\nTab[3]\nTai-ID\n";
    play.Run(script, 4);
    EXPECT_EQ(play.page.loads, std::vector<std::string>{"http://two/"});
    Play fromTheTop(fakeLoginPage());
    fromTheTop.Run("# a comment\nTai-Open=http://one/\nTab[1]\n", 1);
    EXPECT_EQ(fromTheTop.page.loads, std::vector<std::string>{"http://one/"});
    Play nothing(fakeLoginPage());
    nothing.Run("Tab[1]\n");
    EXPECT_TRUE(nothing.page.loads.empty());
    EXPECT_EQ(nothing.told, std::vector<std::string>{mirunea::playNothingToPlayMessage()});
}

TEST(ScriptPlayer, StopsWhereTheUserStopsIt) {
    Play play(fakeLoginPage());
    play.player.Play(login, 1);
    play.page.Run(1s);
    ASSERT_TRUE(play.player.Playing());
    const size_t pressed = play.page.keysPressed.size();
    play.player.Stop();
    // Gives steps still scheduled from before Stop the time to fire; the number of keys must not
    // grow.
    play.page.Run(30s);
    EXPECT_EQ(play.page.keysPressed.size(), pressed);
    EXPECT_FALSE(play.player.Playing());
    EXPECT_FALSE(play.inState);
    ASSERT_EQ(play.told.size(), 1u);
    EXPECT_NE(play.told[0].find("2 行目「Tab[3]」の途中で止めました"), std::string::npos) << play.told[0];
}

TEST(KeyEffect, SpaceAndAltEnterOnWhatSendsOrTypes) {
    const auto element = [](const char* tag, const char* type = "") {
        mirunea::PageElement e;
        e.tag = tag;
        e.type = type;
        return e;
    };
    using mirunea::RecordedKey;
    EXPECT_TRUE(mirunea::maySendOrLeave(RecordedKey::space, element("button")));
    EXPECT_TRUE(mirunea::maySendOrLeave(RecordedKey::space, element("input", "submit")));
    // Space only toggles a checkbox, and on a link it does not follow the link as Alt+Enter does,
    // so neither needs a question.
    EXPECT_FALSE(mirunea::maySendOrLeave(RecordedKey::space, element("input", "checkbox")));
    EXPECT_FALSE(mirunea::maySendOrLeave(RecordedKey::space, element("a")));
    EXPECT_TRUE(mirunea::maySendOrLeave(RecordedKey::altEnter, element("a")));
    // Enter in a single-line field can submit its form, while in a textarea it belongs to the
    // text.
    EXPECT_TRUE(mirunea::maySendOrLeave(RecordedKey::altEnter, element("input", "password")));
    EXPECT_FALSE(mirunea::maySendOrLeave(RecordedKey::altEnter, element("textarea")));
    EXPECT_FALSE(mirunea::maySendOrLeave(RecordedKey::tab, element("button")));
    EXPECT_TRUE(mirunea::typesASpace(RecordedKey::space, element("input", "text")));
    EXPECT_FALSE(mirunea::typesASpace(RecordedKey::space, element("input", "checkbox")));
}

}  // namespace
