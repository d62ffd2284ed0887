/*
 * Carries out script steps on a fake page and checks how each run ends: the line that failed, if
 * any, the reason, the last line completed and where the focus is. StepsRun loads the page first
 * and then hands the runner the steps after the script's open; the outcome comes through a
 * callback while the page's time runs. Tests that need a page that keeps changing, or exact times,
 * drive the runner themselves.
 */
#include "core/page_keys/step_runner.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/core/page_keys/fake_key_page.h"

namespace {

using mirunea::StepRunner;
using namespace std::chrono_literals;

// Carries out the lines after the script's Tai-Open on the page as loaded, to the end.
struct StepsRun {
    FakeKeyPage page;
    StepRunner runner{page};
    // The runner is given a span over this vector, so it is a member and must not be changed while
    // a run is going on.
    std::vector<mirunea::ScriptStep> steps;
    std::optional<StepRunner::Outcome> outcome;

    StepsRun(FakeKeyPage::Page shown, const std::string& script) {
        page.pages = {std::move(shown)};
        page.Load("http://127.0.0.1:8080/login");
        page.Run();
        steps = mirunea::scriptSteps(script);
        // The first step is dropped because the page is already loaded, so a script must begin
        // with a line that gives a step, and the address in "Tai-Open=x" has no effect. The
        // remaining steps keep their numbers from the whole script. The callback holds `this`, so
        // a StepsRun must not be moved.
        runner.Run(std::span(steps).subspan(1),
                   [this](StepRunner::Outcome ended) { outcome = std::move(ended); });
        page.Run();
    }
};

TEST(StepRunner, CarriesOutALoginAsTheAutomationProgramDoes) {
    StepsRun run(fakeLoginPage(),
                 "Tai-Open=http://127.0.0.1:8080/login\r\nTab[3]\r\nTai-ID\r\nTab[1]\r\nTai-Pass\r\n");
    ASSERT_TRUE(run.outcome.has_value());
    EXPECT_FALSE(run.outcome->failedAt.has_value()) << run.outcome->why;
    EXPECT_EQ(run.outcome->afterLine, 5);
    ASSERT_TRUE(run.outcome->focus.has_value());
    EXPECT_EQ(run.outcome->focus->key, "pass");
    // Each value is a single entry here, typed in one go, and not one entry for each character as
    // when the player types.
    EXPECT_EQ(run.page.typed, (std::vector<std::pair<std::string, std::string>>{
                                  {"id", mirunea::standInFor(mirunea::AccountValue::id)},
                                  {"pass", mirunea::standInFor(mirunea::AccountValue::password)}}));
}

// A two-step login shows its password field only on the page its 次へ loads: the steps after the key meet
// that page.
TEST(StepRunner, WaitsForTheLoadAKeyStartedAndGoesOnOnThatPage) {
    // The first page's Tab[2] goes from the ID field past the password field to the element that
    // Space works. On the page loaded after it the count starts again at the top, so the second
    // Tab[2] passes "back" and reaches "pass2".
    FakeKeyPage::Page passwordStep = FakeKeyPage::withStops({"back", "pass2"});
    passwordStep.described = {described("pass2", "input", "password")};
    // The new page goes on changing for half a second after its load, and the next Tab has to cope
    // with that.
    passwordStep.changesFor = 500ms;
    StepsRun run(fakeLoginPage(passwordStep),
                 "Tai-Open=x\nTab[3]\nTai-ID\nTab[2]\nSpace\nTab[2]\nTai-Pass\n");
    ASSERT_TRUE(run.outcome.has_value());
    EXPECT_FALSE(run.outcome->failedAt.has_value()) << run.outcome->why;
    EXPECT_EQ(run.page.typed.back(), (std::pair<std::string, std::string>{
                                         "pass2", mirunea::standInFor(mirunea::AccountValue::password)}));
}

// A page with a ticking clock is never quiet: the steps take it as it is after a while, as the
// automation program does, instead of waiting for it for ever.
TEST(StepRunner, APageThatNeverStopsChangingIsTakenAsItIsAfterAWhile) {
    FakeKeyPage page;
    page.pages = {fakeLoginPage()};
    page.pages[0].changesFor = 10min;
    page.Load("http://127.0.0.1:8080/login");
    page.Run(100ms);
    StepRunner runner(page);
    const std::vector<mirunea::ScriptStep> steps =
        mirunea::scriptSteps("Tai-Open=x\nTab[3]\nTai-ID\nTab[1]\n");
    std::optional<StepRunner::Outcome> outcome;
    runner.Run(std::span(steps).subspan(1), [&](StepRunner::Outcome ended) { outcome = std::move(ended); });
    // The whole script has to be over within the longest wait for quiet plus two seconds, so the
    // runner may not wait for the changes to end.
    page.Run(mirunea::pageQuietAtMost + 2s);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(outcome->failedAt.has_value()) << outcome->why;
    EXPECT_EQ(outcome->afterLine, 4);
}

struct FailureCase {
    const char* what;
    const char* script;
    int failedLine;
    const char* why;  // a part of the reason
    int afterLine;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.what;
}

class StepRunnerStops : public testing::TestWithParam<FailureCase> {};

TEST_P(StepRunnerStops, AtTheFirstLineThatGoesWrongAndSaysWhy) {
    const FailureCase& c = GetParam();
    FakeKeyPage::Page page = fakeLoginPage();
    // Two cases need a different page and are recognised by their text in the table: whoever
    // rewords `what` there must change it here too, or the case runs on the plain login page.
    if (std::string(c.what) == "Tab kept by the page") page.keepsTab = true;
    if (std::string(c.what) == "a form sent to a server that does not answer")
        page.afterSending[0].failsToLoad = true;
    StepsRun run(page, c.script);
    ASSERT_TRUE(run.outcome.has_value());
    ASSERT_TRUE(run.outcome->failedAt.has_value());
    EXPECT_EQ(run.outcome->failedAt->lineNumber, c.failedLine);
    EXPECT_NE(run.outcome->why.find(c.why), std::string::npos) << run.outcome->why;
    EXPECT_EQ(run.outcome->afterLine, c.afterLine);
}

INSTANTIATE_TEST_SUITE_P(
    , StepRunnerStops,
    testing::Values(FailureCase{"a placeholder", "Tai-Open=x\nTab[3]\nTab[*]\nTai-ID\n", 3, "Tab[*]", 2},
                    FailureCase{"the ID typed into a link", "Tai-Open=x\nTab[2]\nTai-ID\n", 3,
                                "「help」のリンクは文字を入力する欄ではありません", 2},
                    FailureCase{"the password typed into the ID field", "Tai-Open=x\nTab[3]\nTai-Pass\n", 3,
                                "はパスワード欄ではありません", 2},
                    FailureCase{"Tab past the page's end", "Tai-Open=x\nTab[5]\nTab[3]\n", 3,
                                "2 回目の Tab でフォーカスがページの外に出ました", 2},
                    FailureCase{"Tab kept by the page", "Tai-Open=x\nwait[1]\nTab[3]\n", 3,
                                "1 回目の Tab を押してもフォーカスが動きませんでした", 2},
                    FailureCase{"a form sent to a server that does not answer",
                                "Tai-Open=x\nTab[5]\nSpace\nTab[1]\n", 3, "ページを読み込めませんでした",
                                2}));

// A registration page's new password may be random text; the ID or mail address there is a count gone
// wrong.
TEST(StepRunner, OnlyRandomTextGoesIntoAPasswordFieldBesidesThePassword) {
    // Four presses end in the password field. Random text is accepted there, while the same count
    // before Tai-mail fails with the reason compared in full below.
    StepsRun random(fakeLoginPage(), "Tai-Open=x\nTab[4]\nTai-Random[a:8]\n");
    ASSERT_TRUE(random.outcome.has_value());
    EXPECT_FALSE(random.outcome->failedAt.has_value()) << random.outcome->why;
    StepsRun mail(fakeLoginPage(), "Tai-Open=x\nTab[4]\nTai-mail\n");
    ASSERT_TRUE(mail.outcome.has_value());
    ASSERT_TRUE(mail.outcome->failedAt.has_value());
    EXPECT_EQ(mail.outcome->why,
              "フォーカスのあるパスワード欄「pass」にメールアドレスを入力することになります。");
}

TEST(StepRunner, AWaitTakesItsSecondsOnThePagesClock) {
    FakeKeyPage::Page page = fakeLoginPage();
    // With only an open in the script there are no steps left to carry out, so this just loads the
    // page and leaves the runner free for the run below.
    StepsRun run(page, "Tai-Open=x\n");
    run.steps = mirunea::scriptSteps("wait[2]\nTab[1]\n");
    std::optional<StepRunner::Outcome> outcome;
    run.runner.Run(run.steps, [&](StepRunner::Outcome ended) { outcome = std::move(ended); });
    // Stops 100 ms short of the two seconds: no Tab may have been pressed yet, and the rest of the
    // run then brings exactly one.
    run.page.Run(1900ms);
    EXPECT_TRUE(run.page.tabPresses.empty());
    run.page.Run();
    EXPECT_EQ(run.page.tabPresses.size(), 1u);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->afterLine, 2);
}

}  // namespace
