#pragma once

#include <array>
#include <cstdint>

// Microsoft's code page 932, generated from glibc iconv by tools/gen_cp932_tables.cpp.
namespace mirunea::cp932 {

// Marks a byte or byte pair that is not a character.
inline constexpr std::uint16_t noCharacter = 0xFFFF;

inline constexpr bool isLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

inline constexpr unsigned firstTrailByte = 0x40;
inline constexpr unsigned trailBytesPerLead = 0x100 - firstTrailByte;
inline constexpr unsigned leadByteCount = 60;

// Position of a lead byte's row in doubleByteToUnicode.
inline constexpr unsigned leadRow(unsigned char lead) {
    return lead <= 0x9F ? lead - 0x81u : lead - 0xE0u + 31u;
}

// Unicode of each byte that is a character on its own; lead bytes are noCharacter here.
extern const std::array<std::uint16_t, 256> singleByteToUnicode;

// Unicode of each lead byte and trail byte 0x40-0xFF, at leadRow(lead) * trailBytesPerLead + trail - 0x40.
extern const std::array<std::uint16_t, leadByteCount * trailBytesPerLead> doubleByteToUnicode;

// The byte pair Windows writes for a character that several byte pairs decode to.
struct FormChoice {
    std::uint16_t unicode;
    std::uint16_t form;
};
extern const std::array<FormChoice, 396> windowsForms;

}  // namespace mirunea::cp932
