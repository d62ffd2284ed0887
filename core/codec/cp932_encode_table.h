#pragma once

#include <array>
#include <bitset>
#include <cstdint>

namespace mirunea::cp932 {

// Marks a code point that has no cp932 form.
inline constexpr std::uint16_t noForm = 0xFFFF;

// The cp932 form of each BMP code point: a single byte below 0x100, else lead << 8 | trail. Built by
// inverting the decoding tables, so every form decodes back to its code point (iconv also writes some
// characters, such as U+00A5 as 0x5C, in forms that do not).
struct EncodeTable {
    std::array<std::uint16_t, 0x10000> formOf;
    std::bitset<0x10000> hasSeveralForms;
};

const EncodeTable& encodeTable();

}  // namespace mirunea::cp932
