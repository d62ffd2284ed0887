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
Character read(std::string_view text, std::size_t at);

void append(std::string& out, char32_t codePoint);

}  // namespace mirunea::utf8
