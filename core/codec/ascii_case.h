#pragma once

#include <string>
#include <string_view>

namespace mirunea {

// The text with A to Z in lower case and every other byte as it is, as web addresses and HTML names
// compare, whatever the C library's locale.
inline std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

}  // namespace mirunea
