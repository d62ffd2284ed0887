/*
 * Checks how script text becomes numbered steps, and which of those steps make up a run. The first
 * part reads single lines: each gives an action, a NotCarriedOut with its reason, or no step at
 * all. The second reads whole scripts for line numbering and for the site header, whose lines give
 * no step until the first command. The last part picks runs out of the steps, for a page or from
 * the caret, and asks whether a run opens a given address. Most expectations on scripts are lists
 * of line numbers, so a case reads like the script beside it.
 */
#include "core/page_keys/script_steps.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/script/palette.h"

namespace mirunea {

// Readable failures: which action, with its values.
void PrintTo(const OpenPage& open, std::ostream* out) {
    *out << "open " << open.address;
}
// The key is printed as its enum number, to be looked up in RecordedKey. These overloads have to
// be in the namespace of the action types, or GoogleTest would not find them when it prints the
// variant that holds one.
void PrintTo(const PressKey& press, std::ostream* out) {
    *out << "press key " << static_cast<int>(press.key) << " ×" << press.times;
}
void PrintTo(const TypeAccountValue& type, std::ostream* out) {
    *out << "type account value " << static_cast<int>(type.value);
}
void PrintTo(const TypeRandomText& type, std::ostream* out) {
    *out << "type random " << type.kind << ":" << type.minLength << "-" << type.maxLength;
}
void PrintTo(const WaitSeconds& wait, std::ostream* out) {
    *out << "wait " << wait.seconds << " s";
}
void PrintTo(const NotCarriedOut& notCarriedOut, std::ostream* out) {
    *out << "not carried out: " << notCarriedOut.why;
}

}  // namespace mirunea

namespace {

using namespace mirunea;

// Reduces steps to their places in the script. Steps that are not carried out count too, so a list
// shows what was kept and not what would succeed.
std::vector<int> lineNumbersOf(std::span<const ScriptStep> steps) {
    std::vector<int> numbers;
    for (const ScriptStep& step : steps) numbers.push_back(step.lineNumber);
    return numbers;
}

std::string joined(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) text.append(line).append("\n");
    return text;
}

// ---- One line ----

struct LineCase {
    const char* name;
    std::string line;
    // Nothing when the line gives no step. For a line not carried out, `whyHolds` is a part of the reason.
    std::optional<StepAction> action;
    // Compared only when the action is NotCarriedOut. Left empty it would be found in whatever
    // reason came, so a case for a refused line should fill it in.
    std::string whyHolds = "";
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name << " (" << c.line << ")";
}

// Says only which alternative is expected; its empty reason is not compared, since the test
// searches the real reason for whyHolds instead.
const NotCarriedOut notCarriedOut{""};

class LineStep : public testing::TestWithParam<LineCase> {};

TEST_P(LineStep, IsReadAsThePaletteWritesIt) {
    const LineCase& c = GetParam();
    const std::vector<ScriptStep> steps = scriptSteps(c.line);
    // No action means the line must vanish altogether, which is different from a step that gives a
    // reason for not being carried out.
    if (!c.action) {
        EXPECT_TRUE(steps.empty());
        return;
    }
    ASSERT_EQ(steps.size(), 1u);
    // The step keeps the line as written, including spaces at its ends and wrong case, even when
    // it is refused.
    EXPECT_EQ(steps[0].line, c.line);
    if (std::holds_alternative<NotCarriedOut>(*c.action)) {
        // Taken as a pointer so that a wrong alternative is reported with its values; the ASSERT
        // stops the test before the pointer would be used.
        const auto* got = std::get_if<NotCarriedOut>(&steps[0].action);
        ASSERT_NE(got, nullptr) << testing::PrintToString(steps[0].action);
        EXPECT_NE(got->why.find(c.whyHolds), std::string::npos) << got->why;
    } else {
        // Comparing the variants checks both the kind of action and its values, so Tab[5] read as
        // five Shift+Tabs would fail.
        EXPECT_EQ(steps[0].action, *c.action);
    }
}

// The numbers sit on the edges: 500 presses and 600 seconds are still accepted, and the table
// below refuses 501 and 601. The script text spells the number while the expectation uses the
// constant, so changing a limit breaks the case here until both agree. The random line is taken
// from the palette itself, which ties the two together. A single length stands for both ends:
// [Z:8] gives 8 to 8.
INSTANTIATE_TEST_SUITE_P(
    CarriedOut, LineStep,
    testing::Values(LineCase{"opens the address as written", "Tai-Open=http://127.0.0.1:8765/login",
                             OpenPage{"http://127.0.0.1:8765/login"}},
                    LineCase{"Tab presses", "Tab[5]", PressKey{RecordedKey::tab, 5}},
                    LineCase{"Tab presses at the limit", "Tab[500]",
                             PressKey{RecordedKey::tab, maxPressesInALine}},
                    LineCase{"one Shift+Tab", "ShiftTab", PressKey{RecordedKey::shiftTab, 1}},
                    LineCase{"one Space", "Space", PressKey{RecordedKey::space, 1}},
                    LineCase{"one Alt+Enter", "AltEnter", PressKey{RecordedKey::altEnter, 1}},
                    LineCase{"Down presses", "Tai-Vkdown[3]", PressKey{RecordedKey::down, 3}},
                    LineCase{"the ID", "Tai-ID", TypeAccountValue{AccountValue::id}},
                    LineCase{"the password", "Tai-Pass", TypeAccountValue{AccountValue::password}},
                    LineCase{"the mail address", "Tai-mail", TypeAccountValue{AccountValue::mailAddress}},
                    LineCase{"random text as the palette writes it",
                             std::string(paletteLine(Command::taiRandom)), TypeRandomText{'a', 5, 15}},
                    LineCase{"random text of one length, the letter as written", "Tai-Random[Z:8]",
                             TypeRandomText{'Z', 8, 8}},
                    LineCase{"random text of a range of one", "Tai-Random[n:7-7]", TypeRandomText{'n', 7, 7}},
                    LineCase{"a wait", "wait[3]", WaitSeconds{3}},
                    LineCase{"the longest wait", "wait[600]", WaitSeconds{maxWaitSeconds}}));

// The ideographic space counts as blank like a tab. A comment must have its # as the very first
// character; the table below refuses " #note" because of the space before it.
INSTANTIATE_TEST_SUITE_P(Nothing, LineStep,
                         testing::Values(LineCase{"an empty line", "", std::nullopt},
                                         LineCase{"spaces", "   ", std::nullopt},
                                         LineCase{"a tab and an ideographic space", "\t\u3000", std::nullopt},
                                         LineCase{"a comment", "#新規追加されたpluginです。", std::nullopt},
                                         LineCase{"a command in a comment", "#Tab[3]", std::nullopt}));

// A refused line still becomes a step, so the user can be told why. Each case looks for the words
// that set its reason apart: 99999999999 does not fit an int but must be called too large, not
// unreadable, while a full-width digit is unreadable. Where the meaning can be seen, the reason
// names the right spelling: Tab[03] is told to write 3, and tab[3] to write Tab.
INSTANTIATE_TEST_SUITE_P(
    NotCarriedOut, LineStep,
    testing::Values(
        LineCase{"the palette's Tab", std::string(paletteLine(Command::tab)), notCarriedOut, "仮の行"},
        LineCase{"the palette's Down", std::string(paletteLine(Command::down)), notCarriedOut, "仮の行"},
        LineCase{"the palette's GetText", std::string(paletteLine(Command::taiGetText)), notCarriedOut,
                 "仮の行"},
        LineCase{"any GetText", "Tai-GetText[names.txt]", notCarriedOut, "何をするかは分からない"},
        LineCase{"no address", "Tai-Open=", notCarriedOut, "アドレスがありません"},
        LineCase{"no presses", "Tab[0]", notCarriedOut, "0 です"},
        LineCase{"negative", "Tab[-1]", notCarriedOut, "読めません"},
        LineCase{"empty bracket", "Tab[]", notCarriedOut, "読めません"},
        LineCase{"full-width digit", "Tab[３]", notCarriedOut, "読めません"},
        LineCase{"over the limit", "Tab[501]", notCarriedOut, "大きすぎ"},
        LineCase{"beyond int", "Tai-Vkdown[99999999999]", notCarriedOut, "大きすぎ"},
        LineCase{"leading zero", "Tab[03]", notCarriedOut, "「3」と書いて"},
        LineCase{"unclosed bracket", "Tab[3", notCarriedOut, "閉じていません"},
        LineCase{"text after the bracket", "Tab[3]x", notCarriedOut, "閉じていません"},
        LineCase{"no wait", "wait[0]", notCarriedOut, "0 です"},
        LineCase{"a wait over the limit", "wait[601]", notCarriedOut, "大きすぎ"},
        LineCase{"random without its kind", "Tai-Random[5-15]", notCarriedOut, "読めません"},
        LineCase{"random of a non-ASCII kind", "Tai-Random[あ:5]", notCarriedOut, "読めません"},
        LineCase{"random from longer to shorter", "Tai-Random[a:15-5]", notCarriedOut, "最短"},
        LineCase{"random of no length", "Tai-Random[a:0-5]", notCarriedOut, "0 です"},
        LineCase{"random over the limit", "Tai-Random[a:5-101]", notCarriedOut, "大きすぎ"},
        LineCase{"random with an empty range end", "Tai-Random[a:5-]", notCarriedOut, "読めません"},
        LineCase{"a space before", " Tab[3]", notCarriedOut, "空白"},
        LineCase{"a space after", "Tab[3] ", notCarriedOut, "空白"},
        LineCase{"an ideographic space after", "Tai-ID\u3000", notCarriedOut, "空白"},
        LineCase{"a space before a comment", " #note", notCarriedOut, "空白"},
        LineCase{"lower case", "tab[3]", notCarriedOut, "「Tab[…]」と書いて"},
        LineCase{"the mail line's own case differs", "Tai-Mail", notCarriedOut, "「Tai-mail」と書いて"},
        LineCase{"open in lower case", "tai-open=http://example.com/", notCarriedOut,
                 "「Tai-Open=…」と書いて"},
        LineCase{"a key with no line", "Enter", notCarriedOut, "知られていません"},
        LineCase{"a longer name", "Tai-IDs", notCarriedOut, "知られていません"}));

// ---- Whole scripts ----

TEST(ScriptSteps, NumbersLinesAcrossEveryKindOfLineBreak) {
    const std::vector<ScriptStep> steps =
        scriptSteps("Tai-Open=example.com\r\nTab[2]\rTai-ID\n\r\nSpace\r\n");
    EXPECT_EQ(steps, (std::vector<ScriptStep>{
                         {1, "Tai-Open=example.com", OpenPage{"example.com"}},
                         {2, "Tab[2]", PressKey{RecordedKey::tab, 2}},
                         {3, "Tai-ID", TypeAccountValue{AccountValue::id}},
                         {5, "Space", PressKey{RecordedKey::space, 1}},
                     }));
}

struct ScriptCase {
    const char* name;
    std::string script;
    // Counted from 1 over all lines of the script, header, comments and empty lines included.
    std::vector<int> stepLines;
};

void PrintTo(const ScriptCase& c, std::ostream* out) {
    *out << c.name;
}

class SiteHeader : public testing::TestWithParam<ScriptCase> {};

TEST_P(SiteHeader, GivesNoStepBeforeTheFirstCommand) {
    EXPECT_EQ(lineNumbersOf(scriptSteps(GetParam().script)), GetParam().stepLines);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, SiteHeader,
    testing::Values(
        ScriptCase{"the palette's header",
                   joined({headerTemplate[0], headerTemplate[1], headerTemplate[2], headerTemplate[3],
                           "Tai-Open=http://example.com/", "Tab[1]"}),
                   {5, 6}},
        ScriptCase{
            "a comment and an empty line first", joined({"#mine", "", headerTemplate[0], "Tai-ID"}), {4}},
        ScriptCase{"a command holding a comma is no header line",
                   joined({"Tai-Open=http://example.com/?a=1,2", headerTemplate[0]}),
                   {1, 2}},
        ScriptCase{"a command in another case ends the header too",
                   joined({"tai-open=http://example.com/?a=1,2", headerTemplate[0]}),
                   {1, 2}},
        ScriptCase{"a line with a comma after a command", joined({"Tab[1]", headerTemplate[1]}), {1, 2}},
        ScriptCase{"an unknown line ends the header", joined({"Tai-Wait", headerTemplate[0]}), {1, 2}}));

// The table above shows only that such a line stays as a step; here its reason has to tell the
// user to move it above the first command.
TEST(ScriptSteps, AHeaderLineAfterACommandSaysWhereItBelongs) {
    const std::vector<ScriptStep> steps = scriptSteps(joined({"Tab[1]", headerTemplate[0]}));
    ASSERT_EQ(steps.size(), 2u);
    const auto* notCarried = std::get_if<NotCarriedOut>(&steps[1].action);
    ASSERT_NE(notCarried, nullptr);
    EXPECT_NE(notCarried->why.find("最初のコマンドの行より前"), std::string::npos) << notCarried->why;
}

// ---- Runs ----

struct RunCase {
    const char* name;
    std::string script;
    int caretLine;
    // Expected from runForPage, which takes no caret: the last open that has an address, and
    // everything after it.
    std::vector<int> runForPage;
    // Expected from runFromLine with caretLine: the last open at or above the caret, or the first
    // one below when there is none above.
    std::vector<int> runFromCaret;
};

void PrintTo(const RunCase& c, std::ostream* out) {
    *out << c.name;
}

class ScriptRun : public testing::TestWithParam<RunCase> {};

TEST_P(ScriptRun, StartsAtTheRightOpen) {
    const RunCase& c = GetParam();
    // Kept in a variable because the runs are taken out of these steps and both calls must see the
    // same list.
    const std::vector<ScriptStep> steps = scriptSteps(c.script);
    EXPECT_EQ(lineNumbersOf(runForPage(steps)), c.runForPage);
    EXPECT_EQ(lineNumbersOf(runFromLine(steps, c.caretLine)), c.runFromCaret);
}

const std::string twoPages = joined({"#two pages", "Tai-Open=http://a.example/", "Tab[1]", "Tai-ID",
                                     "Tai-Open=http://b.example/login", "Tab[2]", "Tai-Pass"});

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptRun,
    testing::Values(RunCase{"caret in the first page's lines", twoPages, 3, {5, 6, 7}, {2, 3, 4, 5, 6, 7}},
                    RunCase{"caret on the last open", twoPages, 5, {5, 6, 7}, {5, 6, 7}},
                    RunCase{"caret after the end", twoPages, 99, {5, 6, 7}, {5, 6, 7}},
                    RunCase{"caret above every open", twoPages, 1, {5, 6, 7}, {2, 3, 4, 5, 6, 7}},
                    RunCase{"no open at all", joined({"Tab[1]", "Tai-ID"}), 2, {}, {}},
                    RunCase{"an open with no address opens nothing and stays in the run",
                            joined({"Tai-Open=http://a.example/", "Tab[1]", "Tai-Open=", "Tab[2]"}),
                            4,
                            {1, 2, 3, 4},
                            {1, 2, 3, 4}}));

TEST(ScriptRunOpens, OpensThePageAsTheCounterComparesAddresses) {
    const std::vector<ScriptStep> steps = scriptSteps(joined({"Tai-Open=example.com/login", "Tab[1]"}));
    // A span is only a view, so steps has to outlive it.
    const std::span<const ScriptStep> run = runForPage(steps);
    EXPECT_TRUE(runOpens(run, "http://example.com/login"));
    // The case of the host, the default port 80 and the part after # make no difference, and an
    // address written without a scheme counts as http. Path and scheme do count, as the two
    // refusals below show.
    EXPECT_TRUE(runOpens(run, "http://EXAMPLE.com:80/login#top"));
    EXPECT_FALSE(runOpens(run, "http://example.com/logout"));
    EXPECT_FALSE(runOpens(run, "https://example.com/login"));
    // Only the first step of a run is what opens its page. A run that starts with Tab opens
    // nothing, and neither does an empty one, which must be accepted as input.
    EXPECT_FALSE(runOpens(std::span(steps).subspan(1), "http://example.com/login")) << "starts with Tab";
    EXPECT_FALSE(runOpens({}, "http://example.com/login"));
}

}  // namespace
