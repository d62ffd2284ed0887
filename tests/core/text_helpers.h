/*
 * Builds UTF-8 strings from code points for the tests, including the private-use characters that
 * stand for bytes.
 */
#pragma once

#include <string>

namespace mirunea::test {

inline std::string utf8(char32_t codePoint) {
    if (codePoint < 0x80) return std::string(1, static_cast<char>(codePoint));
    if (codePoint < 0x800) {
        return {static_cast<char>(0xC0 | codePoint >> 6), static_cast<char>(0x80 | (codePoint & 0x3F))};
    }
    if (codePoint < 0x10000) {
        return {static_cast<char>(0xE0 | codePoint >> 12), static_cast<char>(0x80 | (codePoint >> 6 & 0x3F)),
                static_cast<char>(0x80 | (codePoint & 0x3F))};
    }
    return {static_cast<char>(0xF0 | codePoint >> 18), static_cast<char>(0x80 | (codePoint >> 12 & 0x3F)),
            static_cast<char>(0x80 | (codePoint >> 6 & 0x3F)), static_cast<char>(0x80 | (codePoint & 0x3F))};
}

// How the editor shows a byte that is not a character: U+F0000 + byte.
inline std::string escaped(unsigned char byte) {
    // Byte 0x82 becomes U+F0082, which is above U+FFFF and so takes the four-byte branch: F3 B0 82
    // 82.
    return utf8(0xF0000 + byte);
}

}  // namespace mirunea::test
