#pragma once

#include <cstdint>
#include <cstring>

namespace mirunea {

// The first byte from `from` on that is not ASCII or equals `stop`. Scripts are mostly ASCII, so eight
// bytes are looked at per step.
inline const char* asciiRunEnd(const char* from, const char* end, char stop) {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highBits = 0x8080808080808080;
    const std::uint64_t stops = ones * static_cast<unsigned char>(stop);
    while (end - from >= 8) {
        std::uint64_t word;
        std::memcpy(&word, from, sizeof word);
        const std::uint64_t stopBytesZero = word ^ stops;
        if ((word | ((stopBytesZero - ones) & ~stopBytesZero)) & highBits) break;
        from += 8;
    }
    while (from != end && static_cast<unsigned char>(*from) < 0x80 && *from != stop) ++from;
    return from;
}

}  // namespace mirunea
