#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mirunea::utf16 {

// Where the text has half of a surrogate pair standing alone, which is no character.
std::optional<std::size_t> findUnpairedSurrogate(std::u16string_view text);

// UTF-8 for UTF-16 text; half of a surrogate pair standing alone becomes U+FFFD.
std::string toUtf8(std::u16string_view text);

// UTF-16 for UTF-8 text; bytes that start no valid character become U+FFFD.
std::u16string fromUtf8(std::string_view text);

}  // namespace mirunea::utf16
