/*
 * Checks where a NUL cuts text, in UTF-8 and UTF-16 alike, and the notices that tell the user
 * about a cut.
 */
#include "core/script/clipboard_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/errors/nul_notice.h"

namespace {

using namespace std::string_literals;

// Positions count characters from 1 and name the NUL itself, so "ab\0cd" gives 3. The s suffix
// keeps the NULs inside the strings; a plain literal would end at the first.
TEST(ClipboardText, ANulCutsTextOnlyWhenSomethingButNulsFollows) {
    const struct {
        std::string utf8;
        std::u16string utf16;
        std::optional<std::size_t> nulCharacter;
    } cases[] = {
        {"plain", u"plain", std::nullopt},
        {"terminated\0"s, u"terminated\0"s, std::nullopt},
        {"twice\0\0"s, u"twice\0\0"s, std::nullopt},
        {"ab\0cd"s, u"ab\0cd"s, 3},
        {"\0lost"s, u"\0lost"s, 1},
        // A line break is one character, whether CR LF, CR or LF; so is a character of several units.
        {"a\r\nb\rc\nd\0e"s, u"a\r\nb\rc\nd\0e"s, 8},
        {"\U0001F600字\0x"s, u"\U0001F600字\0x"s, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mirunea::nulCuttingText(c.utf8), c.nulCharacter) << testing::PrintToString(c.utf8);
        EXPECT_EQ(mirunea::nulCuttingText(c.utf16), c.nulCharacter) << testing::PrintToString(c.utf8);
    }
}

// A file's notice gives a byte position, a paste's notice a character number.
TEST(ClipboardText, APasteCutAtANulIsToldAsALoadCutAtANulIs) {
    EXPECT_EQ(mirunea::fileCutAtNulNotice("/tmp/a.txt", 12),
              "ファイル /tmp/a.txt はバイト位置 12 に NUL 文字があるため、その手前までを読み込みました");
    EXPECT_EQ(mirunea::pasteCutAtNulNotice(3),
              "貼り付けたテキストは 3 文字目に NUL 文字があるため、その手前までを貼り付けました");
}

}  // namespace
