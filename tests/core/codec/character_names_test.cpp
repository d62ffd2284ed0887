#include "core/codec/character_names.h"

#include <gtest/gtest.h>

namespace {

TEST(CharacterNames, InvisibleCharactersAreNamedOrGivenByCodeAndOthersShown) {
    const struct {
        char32_t codePoint;
        bool invisible;
        const char* described;
    } cases[] = {
        {0x2028, true, "U+2028（行区切り）"},
        {0x2029, true, "U+2029（段落区切り）"},
        {0x200B, true, "U+200B（ゼロ幅スペース）"},
        {0x200E, true, "U+200E（左から右への方向マーク）"},
        {0x200F, true, "U+200F（右から左への方向マーク）"},
        {0x202A, true, "U+202A（左から右への埋め込み）"},
        {0x202E, true, "U+202E（右から左への上書き）"},
        {0x2060, true, "U+2060（単語結合子）"},
        {0x2064, true, "U+2064（見えない加算記号）"},
        {0xFEFF, true, "U+FEFF（ゼロ幅ノーブレークスペース）"},
        {0x00AD, true, "U+00AD（ソフトハイフン）"},
        // Invisible without a name of their own: the code alone.
        {0x0085, true, "U+0085"},
        {0x206A, true, "U+206A"},
        {0xE0041, true, "U+E0041"},
        // Controls show nothing either, but can be saved: they are the editor's business elsewhere.
        {0x0007, false, "U+0007"},
        // Visible characters are shown as they are.
        {0x301C, false, "U+301C（〜）"},
        {0x1F600, false, "U+1F600（\U0001F600）"},
        {0x2027, false, "U+2027（‧）"},
        {0x202F, false, "U+202F（\u202F）"},
        {0x2065, false, "U+2065（\u2065）"},
        {0xFFFD, false, "U+FFFD（\uFFFD）"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mirunea::isInvisibleCharacter(c.codePoint), c.invisible) << c.described;
        EXPECT_EQ(mirunea::characterDescription(c.codePoint), c.described);
    }
}

}  // namespace
