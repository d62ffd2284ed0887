#include "core/codec/cp932_codec.h"

#include <gtest/gtest.h>

#include <limits>
#include <new>
#include <random>
#include <string>

#include "core/errors/exceptions.h"
#include "core/script/line_breaks.h"
#include "tests/core/text_helpers.h"

namespace {

using mirunea::decodeCp932;
using mirunea::encodeCp932;
using mirunea::test::escaped;

struct MappingCase {
    const char* name;
    std::string bytes;
    std::string text;
    std::string savedAs;  // the bytes encoding the text gives
};

// Where Microsoft's cp932 differs from plain Shift_JIS, and which of several forms is written.
const MappingCase mappingCases[] = {
    {"0x5C is a backslash, not a yen sign", "\x5C", "\\", "\x5C"},
    {"0x7E is a tilde, not an overline", "\x7E", "~", "\x7E"},
    {"0x8160 is the fullwidth tilde", "\x81\x60", "～", "\x81\x60"},
    {"0x815F is the fullwidth reverse solidus", "\x81\x5F", "＼", "\x81\x5F"},
    {"0x817C is the fullwidth hyphen-minus", "\x81\x7C", "－", "\x81\x7C"},
    {"0x815C is the horizontal bar", "\x81\x5C", "―", "\x81\x5C"},
    {"half-width katakana", "\xB1", "ｱ", "\xB1"},
    {"NEC row 13 only", "\x87\x40", "①", "\x87\x40"},
    {"user-defined area", "\xF0\x40", "\xEE\x80\x80", "\xF0\x40"},
    {"JIS row 1 wins over NEC row 13", "\x87\x90", "≒", "\x81\xE0"},
    {"NEC row 13 wins over IBM extensions", "\xFA\x4A", "Ⅰ", "\x87\x54"},
    {"IBM extensions win over NEC-selected IBM", "\xEE\xEF", "ⅰ", "\xFA\x40"},
    {"NEC-selected IBM kanji is written as IBM", "\xED\x40", "纊", "\xFA\x5C"},
    {"not sign: JIS row 1 over IBM", "\xEE\xF9", "￢", "\x81\xCA"},
};

TEST(Cp932Codec, DecodesMicrosoftsMappingAndWritesWindowsForms) {
    for (const auto& c : mappingCases) {
        EXPECT_EQ(decodeCp932(c.bytes).text, c.text) << c.name;
        EXPECT_EQ(encodeCp932(c.text), c.savedAs) << c.name;
    }
}

TEST(Cp932Codec, AFileFormOfACharacterIsKeptForSaving) {
    const auto decoded =
        decodeCp932("\x87\x90\xEE\xF9\x81\xE0");  // ≒ in NEC row 13, ￢ as NEC-selected IBM, ≒
    EXPECT_EQ(decoded.text, "≒￢≒");
    EXPECT_TRUE(decoded.forms.mixed);
    EXPECT_EQ(encodeCp932("￢≒", decoded.forms), "\xEE\xF9\x87\x90");
    EXPECT_FALSE(decodeCp932("\x87\x90\x87\x90").forms.mixed);
}

struct EscapeCase {
    const char* name;
    std::string bytes;  // line breaks already normalised
    std::string text;
};

const EscapeCase escapeCases[] = {
    {"bytes that start no character", "\x80\xA0\xFD\xFE\xFF",
     escaped(0x80) + escaped(0xA0) + escaped(0xFD) + escaped(0xFE) + escaped(0xFF)},
    {"a bad lead byte leaves the next ASCII byte alone", "\x85\x41z", escaped(0x85) + "Az"},
    {"lead byte at the end", "a\x82", "a" + escaped(0x82)},
    {"lead byte and CR stay together", "\x82\r\r\n", escaped(0x82) + escaped('\r') + "\n"},
    {"lead byte and LF stay together", "\x82\n\r\n", escaped(0x82) + escaped('\n') + "\n"},
    {"a trail byte in the lead range is not a lead", "\x83\x81\r\n", "メ\n"},
    // 0x85 0x85 is no character, but normalisation paired it, so the CR LF after it is a line break.
    {"pairs as normalisation did", "\x85\x85\r\n", escaped(0x85) + escaped(0x85) + "\n"},
};

TEST(Cp932Codec, BytesThatAreNoCharacterBecomeEscapesAndAreSavedBack) {
    for (const auto& c : escapeCases) {
        EXPECT_EQ(decodeCp932(c.bytes).text, c.text) << c.name;
        EXPECT_EQ(encodeCp932(c.text), c.bytes) << c.name;
    }
}

struct RefusalCase {
    const char* name;
    std::string text;
    std::string message;
};

const RefusalCase refusalCases[] = {
    {"wave dash, which iconv writes as 0x8160", "a\nb\n〜",
     "3 行目の文字 U+301C（〜）はシフトJISで保存できません"},
    {"minus sign, which iconv writes as 0x817C", "−", "1 行目の文字 U+2212（−）はシフトJISで保存できません"},
    {"yen sign, which iconv writes as 0x5C", "\n¥", "2 行目の文字 U+00A5（¥）はシフトJISで保存できません"},
    {"em dash, which iconv writes as 0x815C", "—", "1 行目の文字 U+2014（—）はシフトJISで保存できません"},
    {"emoji", "ok\n\U0001F600", "2 行目の文字 U+1F600（\U0001F600）はシフトJISで保存できません"},
    {"a lone byte that is not UTF-8", "\n\n\n\xFF",
     "4 行目のバイト 0xFF は文字になっていないため、シフトJISで保存できません"},
    {"a UTF-8 surrogate", "\xED\xA0\x80",
     "1 行目のバイト 0xED は文字になっていないため、シフトJISで保存できません"},
    // An invisible character is named, never printed as it is: it would show as nothing or break the line.
    {"line separator", "a\u2028b", "1 行目の文字 U+2028（行区切り）はシフトJISで保存できません"},
    {"zero width space", "\n\u200B", "2 行目の文字 U+200B（ゼロ幅スペース）はシフトJISで保存できません"},
    {"an invisible character without a name", "\u0085", "1 行目の文字 U+0085 はシフトJISで保存できません"},
    // One refusal names them all: the first as ever, then how many and each with its line.
    {"several", "\u2028x\n\u200B\xFF\n〜",
     "1 行目の文字 U+2028（行区切り）はシフトJISで保存できません\n"
     "保存できない文字は全部で 4 個です:\n"
     "1 行目 U+2028（行区切り）\n"
     "2 行目 U+200B（ゼロ幅スペース）\n"
     "2 行目 バイト 0xFF\n"
     "3 行目 U+301C（〜）"},
    {"more than are listed", "ok\n\u2029\u2029\n\u00AD\nー\u202E\n\uFEFF\u200E\n\u2060",
     "2 行目の文字 U+2029（段落区切り）はシフトJISで保存できません\n"
     "保存できない文字は全部で 7 個です。最初の 5 個:\n"
     "2 行目 U+2029（段落区切り）\n"
     "2 行目 U+2029（段落区切り）\n"
     "3 行目 U+00AD（ソフトハイフン）\n"
     "4 行目 U+202E（右から左への上書き）\n"
     "5 行目 U+FEFF（ゼロ幅ノーブレークスペース）"},
};

TEST(Cp932Codec, RefusesCharactersWithoutAFormThatLoadsBack) {
    for (const auto& c : refusalCases) {
        try {
            encodeCp932(c.text);
            ADD_FAILURE() << c.name << ": encoded";
        } catch (const mirunea::Exception& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.name;
        }
    }
}

// Random files made of the pieces that matter: ASCII, lone and paired breaks, lead bytes before breaks,
// invalid bytes, characters, and for each file one consistent choice among a character's forms.
std::string randomFile(std::mt19937& random) {
    static const std::string pieces[] = {"a",    " ",    "\\",       "\r",       "\n",      "\r\n",
                                         "\n\r", "\x82", "\x85",     "\xFC",     "\x80",    "\xA0",
                                         "\xFF", "\xB1", "\x82\xA0", "\x83\x81", "\x88\x9F"};
    static const std::string formsOfNearlyEqual[] = {"\x81\xE0", "\x87\x90"};
    static const std::string formsOfNotSign[] = {"\x81\xCA", "\xEE\xF9", "\xFA\x54"};
    const std::string& nearlyEqual = formsOfNearlyEqual[random() % 2];
    const std::string& notSign = formsOfNotSign[random() % 3];
    std::string file;
    const auto length = random() % 40;
    for (unsigned i = 0; i < length; ++i) {
        switch (random() % 4) {
            case 0:
                file += static_cast<char>(1 + random() % 255);
                break;
            case 1:
                file += random() % 2 ? nearlyEqual : notSign;
                break;
            default:
                file += pieces[random() % std::size(pieces)];
        }
    }
    return file;
}

TEST(Cp932Codec, NormalisedFilesComeBackByteForByte) {
    std::mt19937 random(932);
    for (int i = 0; i < 20000; ++i) {
        const std::string file = randomFile(random);
        const std::string normalised = mirunea::normalisedLineBreaks(file).value_or(file);
        const auto decoded = decodeCp932(normalised);
        if (decoded.forms.mixed) continue;  // random bytes made a second form; only loaded bytes keep both
        ASSERT_EQ(encodeCp932(decoded.text, decoded.forms), normalised) << testing::PrintToString(file);
    }
}

// Text so long that its largest output size wraps around to a few bytes: refused as more than memory
// holds before a byte of it is read (the view's bytes do not exist), not written past a tiny buffer.
TEST(Cp932Codec, TextWhoseOutputSizeOverflowsIsRefusedBeforeReading) {
    const char oneByte = 'x';
    const std::size_t most = std::numeric_limits<std::size_t>::max();
    EXPECT_THROW(decodeCp932(std::string_view(&oneByte, most / 4 + 2)), std::bad_alloc);
    EXPECT_THROW(encodeCp932(std::string_view(&oneByte, most / 2 + 2)), std::bad_alloc);
}

}  // namespace
