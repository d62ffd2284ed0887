/*
 * Tells whether a code point shows as nothing and builds the text by which messages name a
 * character. Both answers come from constant tables: runs searched by bisection, and a shorter
 * list of names that is consulted only after the run test has said yes. A name whose code point
 * lies in no run would therefore never be shown.
 */
#include "core/codec/character_names.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

#include "core/codec/utf8.h"

namespace mirunea {

namespace {

// First and last code point of each run of invisible characters, in order.
constexpr std::array<std::pair<char32_t, char32_t>, 22> invisibleRuns{{
    {0x0080, 0x009F},   {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},
    {0x2028, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},
    {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
    {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
}};

struct Name {
    char32_t codePoint;
    std::string_view name;
};

// The invisible characters a user meets in copied text, in order.
constexpr std::array<Name, 25> names{{
    {0x00AD, "ソフトハイフン"},
    {0x061C, "アラビア文字の方向マーク"},
    {0x180E, "モンゴル語母音区切り"},
    {0x200B, "ゼロ幅スペース"},
    {0x200C, "ゼロ幅非接合子"},
    {0x200D, "ゼロ幅接合子"},
    {0x200E, "左から右への方向マーク"},
    {0x200F, "右から左への方向マーク"},
    {0x2028, "行区切り"},
    {0x2029, "段落区切り"},
    {0x202A, "左から右への埋め込み"},
    {0x202B, "右から左への埋め込み"},
    {0x202C, "方向の書式の終わり"},
    {0x202D, "左から右への上書き"},
    {0x202E, "右から左への上書き"},
    {0x2060, "単語結合子"},
    {0x2061, "関数適用"},
    {0x2062, "見えない乗算記号"},
    {0x2063, "見えない区切り記号"},
    {0x2064, "見えない加算記号"},
    {0x2066, "左から右への分離"},
    {0x2067, "右から左への分離"},
    {0x2068, "最初の強い文字による分離"},
    {0x2069, "方向の分離の終わり"},
    {0xFEFF, "ゼロ幅ノーブレークスペース"},
}};

// U+0080 to U+009F also lie in the first invisible run, so characterDescription relies on this
// test only for codes below U+0020 and for U+007F.
bool isControl(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

}  // namespace

bool isInvisibleCharacter(char32_t codePoint) {
    // Finds the first run whose last code point is not below the argument. As the runs are sorted
    // and do not overlap, no other run can hold it. U+2030 lands on the run from U+2060, which
    // starts above it, so it is visible.
    const auto run =
        std::ranges::lower_bound(invisibleRuns, codePoint, {}, &std::pair<char32_t, char32_t>::second);
    return run != invisibleRuns.end() && run->first <= codePoint;
}

std::string characterDescription(char32_t codePoint) {
    // Even eight hex digits with "U+" and the terminator take 11 bytes.
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
    std::string description = code;
    if (isInvisibleCharacter(codePoint)) {
        const auto named = std::ranges::find(names, codePoint, &Name::codePoint);
        if (named != names.end()) description.append("（").append(named->name).append("）");
    } else if (!isControl(codePoint)) {
        description += "（";
        utf8::append(description, codePoint);
        description += "）";
    }
    return description;
}

}  // namespace mirunea
