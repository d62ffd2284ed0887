#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mirunea::utf8 {

struct Character {
    char32_t codePoint;
    std::size_t length;  // 0 when the bytes are not a valid UTF-8 character
};

// The character starting at text[at]; overlong forms, surrogates and values above U+10FFFF are invalid.
// Inline, as encoding calls it for every non-ASCII character.
inline Character read(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t codePoint = 0;
    unsigned char secondMin = 0x80;  // the second byte's range excludes overlong forms and surrogates
    unsigned char secondMax = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
        if (lead == 0xE0) secondMin = 0xA0;
        if (lead == 0xED) secondMax = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
        if (lead == 0xF0) secondMin = 0x90;
        if (lead == 0xF4) secondMax = 0x8F;
    } else {
        return {0, 0};
    }
    if (text.size() - at < length) return {0, 0};
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if (second < secondMin || second > secondMax) return {0, 0};
    codePoint = codePoint << 6 | (second & 0x3Fu);
    for (std::size_t i = 2; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return {0, 0};
        codePoint = codePoint << 6 | (next & 0x3Fu);
    }
    return {codePoint, length};
}

void append(std::string& out, char32_t codePoint);

// A byte inside a character, never the start of one.
inline bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

std::size_t characterCount(std::string_view text);

// The last `count` characters of the text, or all of it when it has fewer.
std::string_view lastCharacters(std::string_view text, std::size_t count);

}  // namespace mirunea::utf8
