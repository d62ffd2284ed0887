/*
 * Writes code points as UTF-8 and counts or cuts text by characters, which it recognises by their
 * first byte without validating the rest.
 */
#include "core/codec/utf8.h"

#include <algorithm>

namespace mirunea::utf8 {

// Does not check the value, so callers must keep surrogates and anything above U+10FFFF away.
// U+3042 becomes 0xE3 0x81 0x82.
void append(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | codePoint >> 6);
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | codePoint >> 12);
        out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | codePoint >> 18);
        out += static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(
        std::ranges::count_if(text, [](char byte) { return !isContinuationByte(byte); }));
}

std::string_view lastCharacters(std::string_view text, std::size_t count) {
    std::size_t start = text.size();
    // Walks back until `count` first bytes are passed, so the cut never falls inside a character.
    // The result points into `text`.
    for (std::size_t found = 0; start > 0 && found < count;) {
        --start;
        if (!isContinuationByte(text[start])) ++found;
    }
    return text.substr(start);
}

}  // namespace mirunea::utf8
