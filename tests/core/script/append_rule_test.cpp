/*
 * Checks how lines are added at the end of a text. endsAtLineStart tells whether the text is empty
 * or ends in a break, and textToAppend uses that to put the break after the new line or before it.
 */
#include "core/script/append_rule.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

constexpr std::string_view crlf = "\r\n";

// The state is asked again for each line because the text has grown. "abc" plus "Space" gives
// "abc\r\nSpace", which is still open, so "wait[3]" also gets its break in front and the text ends
// without one.
std::string appendAll(std::string text, std::initializer_list<std::string_view> lines) {
    for (auto line : lines) text += mirunea::textToAppend(line, mirunea::endsAtLineStart(text, crlf), crlf);
    return text;
}

struct AppendCase {
    const char* name;
    const char* before;
    std::initializer_list<std::string_view> lines;
    const char* after;
};

const AppendCase cases[] = {
    {"empty text", "", {"Tab[*]"}, "Tab[*]\r\n"},
    {"final break", "abc\r\n", {"Tab[*]"}, "abc\r\nTab[*]\r\n"},
    {"no final break stays without one", "abc", {"Space", "wait[3]"}, "abc\r\nSpace\r\nwait[3]"},
    {"empty last lines stay in front", "abc\r\n\r\n", {"Tab[*]"}, "abc\r\n\r\nTab[*]\r\n"},
    {"a last line of spaces is not empty", "x\r\n  ", {"Tab[*]"}, "x\r\n  \r\nTab[*]"},
    {"lone LF is not a break", "abc\n", {"Tab[*]"}, "abc\n\r\nTab[*]"},
    {"four lines onto an open line", "abc", {"1", "2", "3", "4"}, "abc\r\n1\r\n2\r\n3\r\n4"},
    {"four lines onto empty text", "", {"1", "2", "3", "4"}, "1\r\n2\r\n3\r\n4\r\n"},
};

TEST(AppendRule, LineGoesToTheEndAndTheFinalBreakIsKeptOrKeptMissing) {
    for (const auto& c : cases) {
        EXPECT_EQ(appendAll(c.before, c.lines), c.after) << c.name;
    }
}

// The break is a parameter: with "\n", the LF that does not count as a break under CR LF closes
// the line.
TEST(AppendRule, WorksWithTheEditorsSingleCharacterBreak) {
    EXPECT_EQ(mirunea::textToAppend("L", mirunea::endsAtLineStart("a\n", "\n"), "\n"), "L\n");
    EXPECT_EQ(mirunea::textToAppend("L", mirunea::endsAtLineStart("a", "\n"), "\n"), "\nL");
}

}  // namespace
