/*
 * Checks how line breaks are converted for script bytes and for editor text. Bytes get CR LF for
 * each break, except that a lead byte takes the following byte as its pair, even a CR or LF.
 * Editor text goes the other way and ends up with line feeds alone.
 */
#include "core/script/line_breaks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct BreakCase {
    const char* name;
    std::string bytes;
    std::string normalised;
};

// Pairing runs from left to right: 17 lead bytes form eight pairs and the last one takes the LF,
// while 16 pair up among themselves and leave the LF as a break.
const BreakCase breakCases[] = {
    {"lone LF", "a\nb\n", "a\r\nb\r\n"},
    {"lone CR", "a\rb\r", "a\r\nb\r\n"},
    {"LF CR", "a\n\rb", "a\r\n\r\nb"},
    {"CR CR LF", "a\r\r\nb", "a\r\n\r\nb"},
    {"lead byte + LF stay a pair", "\x82\n\n", "\x82\n\r\n"},
    {"lead byte + CR stay a pair", "\x82\rx\r", "\x82\rx\r\n"},
    {"lead byte + CR LF: only the LF is a break", "\x82\r\n", "\x82\r\r\n"},
    {"lead byte at the end", "a\n\x82", "a\r\n\x82"},
    {"a trail byte in the lead range pairs with nothing", "\x83\x81\n", "\x83\x81\r\n"},
    {"ASCII after a trail byte", "\x82\xA0\nA\n", "\x82\xA0\r\nA\r\n"},
    {"a long run of lead bytes before a break",
     std::string(17, '\x81') + "\n" + std::string(16, '\x81') + "\n",
     std::string(17, '\x81') + "\n" + std::string(16, '\x81') + "\r\n"},
};

TEST(LineBreaks, EveryBreakBecomesCrLfExceptTheByteAfterALeadByte) {
    for (const auto& c : breakCases) {
        // No value means the bytes were already in order, so the input stands in for the result.
        EXPECT_EQ(mirunea::normalisedLineBreaks(c.bytes).value_or(c.bytes), c.normalised) << c.name;
    }
}

TEST(LineBreaks, BytesThatNeedNoChangeAreNotCopied) {
    const std::string unchanged[] = {"", "abc", "a\r\nb\r\n", "\x82\r\r\n\x82\n\r\n",
                                     std::string(100, 'x') + "\r\n"};
    for (const auto& bytes : unchanged) {
        EXPECT_FALSE(mirunea::normalisedLineBreaks(bytes).has_value()) << testing::PrintToString(bytes);
    }
}

TEST(LineBreaks, EditorTextKeepsOnlyLineFeeds) {
    const struct {
        const char* text;
        const char* saved;
    } cases[] = {
        {"a\nb", "a\nb"}, {"a\r\nb\r\n", "a\nb\n"}, {"a\rb\r", "a\nb\n"}, {"\r\r\n\n", "\n\n\n"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(mirunea::withEditorLineBreaks(c.text), c.saved) << c.text;
}

}  // namespace
