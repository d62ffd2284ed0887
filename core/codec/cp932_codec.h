#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace mirunea {

// A byte that does not start a cp932 character is kept in the text as the code point
// firstEscapeCodePoint + byte (private use plane 15, which cp932 never decodes to) and saved back as
// that byte, so a damaged file survives a load and save unchanged.
inline constexpr char32_t firstEscapeCodePoint = 0xF0000;

// The byte pair (lead << 8 | trail) a file used for each character that cp932 can write in several
// ways (NEC row 13, IBM extensions, JIS row 1), so that saving edited text keeps the file's choice.
struct ByteForms {
    std::map<char32_t, std::uint16_t> firstSeen;
    // Some character appeared in two different forms; saving edited text writes only the first.
    bool mixed = false;
};

struct DecodedText {
    std::string text;  // UTF-8, one "\n" per line break
    ByteForms forms;
};

// Decodes cp932 bytes whose line breaks are already CR LF (see normalisedLineBreaks). A lead byte
// directly followed by CR or LF becomes two escape code points, as normalisation kept the pair
// together; any other byte that does not start a character becomes one escape code point.
DecodedText decodeCp932(std::string_view bytes);

// Encodes editor text: "\n" becomes CR LF, escape code points become their bytes, a character with
// several forms takes the one in `forms`, else the one Windows writes. Throws Exception naming the
// line and the character when a character has no cp932 form that decodes back to it.
std::string encodeCp932(std::string_view text, const ByteForms& forms = {});

}  // namespace mirunea
