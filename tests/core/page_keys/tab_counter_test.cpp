#include "core/page_keys/tab_counter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/core/page_keys/fake_key_page.h"

namespace {

using mirunea::TabCountEnd;
using mirunea::TabCounter;
using namespace std::chrono_literals;

constexpr const char* address = "http://127.0.0.1:8080/login";

std::vector<std::string> stops(int count, const std::string& name = "stop") {
    std::vector<std::string> keys;
    for (int i = 1; i <= count; ++i) keys.push_back(name + std::to_string(i));
    return keys;
}

// Counts on the pages given, to the end.
struct Count {
    FakeKeyPage pane;
    TabCounter counter{pane};
    std::optional<TabCounter::Result> result;

    explicit Count(std::vector<FakeKeyPage::Page> pages, const std::string& target = "target",
                   mirunea::CountPlan plan = {}) {
        pane.pages = std::move(pages);
        counter.Count(address, target, std::move(plan),
                      [this](TabCounter::Result counted) { result = std::move(counted); });
        pane.Run();
    }
};

FakeKeyPage::Page withTargetAfter(int stopsBefore) {
    FakeKeyPage::Page page;
    page.stops = stops(stopsBefore);
    page.stops.push_back("target");
    page.stops.push_back("after");
    return page;
}

struct EndCase {
    const char* what;
    std::vector<FakeKeyPage::Page> pages;
    TabCountEnd end;
    int presses;
    std::optional<int> earlierCount;
    bool neverQuiet;
};

void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.what;
}

class TabCounterEnds : public testing::TestWithParam<EndCase> {};

TEST_P(TabCounterEnds, EachPageEndsTheCountAsItShould) {
    const EndCase& c = GetParam();
    Count count(c.pages);
    ASSERT_TRUE(count.result.has_value());
    const mirunea::TabCountOutcome& outcome = count.result->outcome;
    EXPECT_EQ(outcome.end, c.end);
    EXPECT_EQ(outcome.presses, c.presses);
    EXPECT_EQ(outcome.earlierCount, c.earlierCount);
    EXPECT_EQ(outcome.pageNeverQuiet, c.neverQuiet);
    // Two rounds, each from a fresh load of the address.
    EXPECT_EQ(count.pane.outOfSight->loads, std::vector<std::string>(2, address));
}

FakeKeyPage::Page focusing(FakeKeyPage::Page page, int stop) {
    page.focusedAtLoad = stop;
    return page;
}

FakeKeyPage::Page changingFor(FakeKeyPage::Page page, std::chrono::milliseconds time) {
    page.changesFor = time;
    return page;
}

FakeKeyPage::Page silentAboutTab(FakeKeyPage::Page page) {
    page.tellsTabDown = false;
    return page;
}

FakeKeyPage::Page keepingTab(FakeKeyPage::Page page) {
    page.keepsTab = true;
    return page;
}

FakeKeyPage::Page unreachable() {
    FakeKeyPage::Page page;
    page.stops = stops(3);
    page.others = {"target"};
    return page;
}

INSTANTIATE_TEST_SUITE_P(
    , TabCounterEnds,
    testing::Values(
        EndCase{"reached", {withTargetAfter(4)}, TabCountEnd::reached, 5, std::nullopt, false},
        EndCase{"focused by the page at load",
                {focusing(withTargetAfter(4), 4)},
                TabCountEnd::reached,
                0,
                std::nullopt,
                false},
        EndCase{"counted from where the page put the focus",
                {focusing(withTargetAfter(4), 1)},
                TabCountEnd::reached,
                3,
                std::nullopt,
                false},
        EndCase{"a page that says nothing of its keys",
                {silentAboutTab(withTargetAfter(2))},
                TabCountEnd::reached,
                3,
                std::nullopt,
                false},
        EndCase{"a page that quiets down late",
                {changingFor(withTargetAfter(2), 2s)},
                TabCountEnd::reached,
                3,
                std::nullopt,
                false},
        EndCase{"never quiet",
                {changingFor(withTargetAfter(2), 20s)},
                TabCountEnd::reached,
                3,
                std::nullopt,
                true},
        EndCase{"another count a moment later",
                {withTargetAfter(2), withTargetAfter(3)},
                TabCountEnd::reached,
                4,
                3,
                false},
        EndCase{"not on the fresh page",
                {withTargetAfter(2), FakeKeyPage::withStops(stops(3))},
                TabCountEnd::notInFreshLoad,
                0,
                std::nullopt,
                false},
        EndCase{"Tab kept by the page",
                {keepingTab(withTargetAfter(2))},
                TabCountEnd::focusStuck,
                1,
                std::nullopt,
                false},
        EndCase{"after the last stop", {unreachable()}, TabCountEnd::leftPage, 4, std::nullopt, false},
        EndCase{"too deep",
                {withTargetAfter(mirunea::maxTabPresses + 10)},
                TabCountEnd::tooManyPresses,
                mirunea::maxTabPresses,
                std::nullopt,
                false}));

TEST(TabCounter, TellsTheStopsPassedAndTheAddressItEndedAt) {
    FakeKeyPage::Page page = withTargetAfter(2);
    page.endsAt = "http://127.0.0.1:8080/login?next=/";
    Count count({page});
    ASSERT_TRUE(count.result.has_value());
    EXPECT_EQ(count.result->trail, (std::vector<std::string>{"stop1", "stop2", "target"}));
    EXPECT_EQ(count.result->outcome.countedAddress, page.endsAt);
    // Counted out of sight: the pane's page is never loaded, and the counted one is left once done.
    EXPECT_TRUE(count.pane.loads.empty());
    EXPECT_EQ(count.pane.outOfSight->Address(), "about:blank");
}

TEST(TabCounter, PressesOnlyOnceThePageIsQuietAndTheSecondRoundLater) {
    FakeKeyPage::Page page = changingFor(withTargetAfter(0), 1s);
    Count count({page});
    ASSERT_TRUE(count.result.has_value());
    const std::vector<FakeKeyPage::Clock::time_point>& presses = count.pane.outOfSight->tabPresses;
    ASSERT_EQ(presses.size(), 2u);
    const auto sinceStart = [&](FakeKeyPage::Clock::time_point at) {
        return at - FakeKeyPage::Clock::time_point{};
    };
    // The last change at 1 s, then quiet for pageQuietFor.
    EXPECT_GE(sinceStart(presses[0]), 1s + mirunea::pageQuietFor);
    EXPECT_LT(sinceStart(presses[0]), 1s + mirunea::pageQuietFor + 2 * mirunea::pageQuietLook);
    // The second round's load finishes just after the first round ends; its press waits laterCountAfter.
    EXPECT_GE(presses[1] - presses[0], TabCounter::laterCountAfter);
}

TEST(TabCounter, ACountCancelledOrReplacedNeverEnds) {
    FakeKeyPage pane;
    pane.pages = {withTargetAfter(3)};
    TabCounter counter(pane);
    std::vector<std::string> ended;
    EXPECT_FALSE(counter.Counting());
    counter.Count(address, "target", {}, [&](TabCounter::Result) { ended.push_back("first"); });
    pane.Run(20ms);
    EXPECT_TRUE(counter.Counting());
    counter.Count(address, "stop2", {}, [&](TabCounter::Result) { ended.push_back("second"); });
    pane.Run();
    counter.Count(address, "target", {}, [&](TabCounter::Result) { ended.push_back("third"); });
    pane.Run(20ms);
    counter.Cancel();
    EXPECT_FALSE(counter.Counting());
    pane.Run();
    EXPECT_EQ(ended, std::vector<std::string>{"second"});
    EXPECT_EQ(pane.pagesMadeOutOfSight, 1);
}

TEST(TabCounter, CountsFromWhereTheScriptsLinesLeaveTheFocus) {
    const std::string script = std::string("Tai-Open=") + address + "\r\nTab[3]\r\nTai-ID\r\n";
    Count count({fakeLoginPage()}, "pass", mirunea::countPlanFor(script, address));
    ASSERT_TRUE(count.result.has_value());
    const mirunea::TabCountOutcome& outcome = count.result->outcome;
    EXPECT_EQ(outcome.end, TabCountEnd::reached);
    EXPECT_EQ(outcome.presses, 1);
    EXPECT_EQ(outcome.start, mirunea::CountStart::afterScriptLines);
    EXPECT_EQ(outcome.afterLine, 3);
    ASSERT_TRUE(outcome.startFocus.has_value());
    EXPECT_EQ(outcome.startFocus->label, "id");
    EXPECT_EQ(count.result->trail, std::vector<std::string>{"pass"});
    // Both rounds carry the lines out first.
    EXPECT_EQ(count.pane.outOfSight->typed.size(), 2u);
}

TEST(TabCounter, ATargetBeforeWhereTheLinesLeaveTheFocusIsCountedWithShiftTab) {
    const std::string script = std::string("Tai-Open=") + address + "\nTab[5]\n";
    Count count({fakeLoginPage()}, "id", mirunea::countPlanFor(script, address));
    ASSERT_TRUE(count.result.has_value());
    const mirunea::TabCountOutcome& outcome = count.result->outcome;
    EXPECT_EQ(outcome.end, TabCountEnd::reached);
    EXPECT_TRUE(outcome.backward);
    EXPECT_EQ(outcome.presses, 2);
    EXPECT_EQ(mirunea::tabCountLines(outcome), (std::vector<std::string>{"ShiftTab", "ShiftTab"}));
    EXPECT_EQ(count.result->trail, (std::vector<std::string>{"pass", "id"}));
}

TEST(TabCounter, ALineThatCannotBeCarriedOutEndsTheCountAtOnce) {
    const std::string script = std::string("Tai-Open=") + address + "\nTab[3]\nTai-Pass\n";
    Count count({fakeLoginPage()}, "pass", mirunea::countPlanFor(script, address));
    ASSERT_TRUE(count.result.has_value());
    const mirunea::TabCountOutcome& outcome = count.result->outcome;
    EXPECT_EQ(outcome.end, TabCountEnd::lineNotCarriedOut);
    EXPECT_EQ(outcome.failedLineNumber, 3);
    EXPECT_EQ(outcome.failedLine, "Tai-Pass");
    EXPECT_NE(outcome.whyLineFailed.find("パスワード欄ではありません"), std::string::npos)
        << outcome.whyLineFailed;
    EXPECT_EQ(count.pane.outOfSight->loads.size(), 1u);
}

TEST(CountPlan, StartsAfterTheLinesOnlyOnThePageTheScriptOpens) {
    using mirunea::CountStart;
    struct Case {
        const char* script;
        CountStart start;
        size_t lines;
        int openLine;
    };
    const Case cases[] = {
        {"", CountStart::scriptOpensNoPage, 0, 0},
        {"Tab[3]\nTai-ID\n", CountStart::scriptOpensNoPage, 0, 0},
        {"Tai-Open=http://127.0.0.1:8080/other\nTab[3]\n", CountStart::scriptOpensAnotherPage, 0, 1},
        {"Tai-Open=http://127.0.0.1:8080/login\nTab[3]\nTai-ID\n", CountStart::afterScriptLines, 2, 1},
        // Only the last Tai-Open's run counts, and the address as the pane loads it.
        {"Tai-Open=http://127.0.0.1:8080/other\nTab[1]\n#\nTai-Open=127.0.0.1:8080/login#top\nTab[2]\n",
         CountStart::afterScriptLines, 1, 4},
    };
    for (const Case& c : cases) {
        const mirunea::CountPlan plan = mirunea::countPlanFor(c.script, address);
        EXPECT_EQ(plan.start, c.start) << c.script;
        EXPECT_EQ(plan.linesBefore.size(), c.lines) << c.script;
        EXPECT_EQ(plan.openLine, c.openLine) << c.script;
        EXPECT_EQ(plan.address, address) << c.script;
    }
}

// Loading the address of a page a form brought would get another page (or the server's error).
TEST(CountPlan, APageThatCameFromAFormIsReachedThroughTheScriptsLines) {
    const mirunea::CountPlan fromLogin = mirunea::countPlanFor(
        "Tai-Open=127.0.0.1:8080/login\nTab[3]\nTai-ID\nTab[1]\nTai-Pass\nAltEnter\nwait[3]\n",
        "http://127.0.0.1:8080/mypage", true);
    EXPECT_EQ(fromLogin.start, mirunea::CountStart::formPageFromTheScript);
    EXPECT_EQ(fromLogin.address, "http://127.0.0.1:8080/login");
    EXPECT_EQ(fromLogin.linesBefore.size(), 6u);
    EXPECT_EQ(mirunea::countPlanFor("Tab[3]\n", "http://127.0.0.1:8080/mypage", true).start,
              mirunea::CountStart::formPageWithoutScript);
}

}  // namespace
