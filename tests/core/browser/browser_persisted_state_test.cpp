/*
 * Checks the binary state built for a browser control of a given pixel size, byte by byte at fixed
 * offsets. The 156 bytes are a 76-byte block, a 76-byte Shell Link header and a 4-byte terminator.
 * Two small readers pull out little-endian numbers and byte ranges; the first test covers the
 * whole layout without gaps, the second only the two size fields.
 */
#include "core/browser/browser_persisted_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Assembles the number byte by byte, so the result does not depend on the byte order of the
// machine running the test. Each byte is widened before the shift because a shift by 24 could
// overflow a signed int.
std::uint32_t read32(const mirunea::BrowserPersistedState& state, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{state[offset + i]} << (8 * i);
    return value;
}

std::vector<std::uint8_t> bytes(const mirunea::BrowserPersistedState& state, std::size_t offset,
                                std::size_t count) {
    return {state.begin() + static_cast<std::ptrdiff_t>(offset),
            state.begin() + static_cast<std::ptrdiff_t>(offset + count)};
}

TEST(BrowserPersistedState, IsTheControlsOwnBlockFollowedByAnEmptyShellLink) {
    const auto state = mirunea::browserPersistedState(469, 353);
    ASSERT_EQ(state.size(), 156u);

    EXPECT_EQ(read32(state, 0), 76u);
    // 469 pixels x 2540 / 96 = 12408.96, rounded to 12409; the height follows at offset 8.
    EXPECT_EQ(read32(state, 4), 12409u);
    EXPECT_EQ(read32(state, 8), 9340u);
    EXPECT_EQ(bytes(state, 12, 24), std::vector<std::uint8_t>(24, 0));
    EXPECT_EQ(read32(state, 36), 76u);
    EXPECT_EQ(bytes(state, 40, 8), std::vector<std::uint8_t>(8, 0));
    EXPECT_EQ(read32(state, 48), 1u);
    // VID_LargeIcons, {0057D0E0-3573-11CF-AE69-08002B2E1262}
    EXPECT_EQ(bytes(state, 52, 16),
              (std::vector<std::uint8_t>{0xE0, 0xD0, 0x57, 0x00, 0x73, 0x35, 0xCF, 0x11, 0xAE, 0x69, 0x08,
                                         0x00, 0x2B, 0x2E, 0x12, 0x62}));
    EXPECT_EQ(read32(state, 68), 8u);
    EXPECT_EQ(read32(state, 72), 0u);

    // The Shell Link header: size, CLSID {00021401-0000-0000-C000-000000000046}, IsUnicode alone, no
    // attributes, times, size or icon, SW_SHOWNORMAL, no hot key, reserved fields zero.
    EXPECT_EQ(read32(state, 76), 76u);
    // A stored GUID has its first three fields in little-endian order and its last eight bytes as
    // written, so 00021401 begins 01 14 02 00.
    EXPECT_EQ(bytes(state, 80, 16),
              (std::vector<std::uint8_t>{0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00,
                                         0x00, 0x00, 0x00, 0x00, 0x46}));
    EXPECT_EQ(read32(state, 96), 0x80u);
    EXPECT_EQ(bytes(state, 100, 36), std::vector<std::uint8_t>(36, 0));
    EXPECT_EQ(read32(state, 136), 1u);
    EXPECT_EQ(bytes(state, 140, 12), std::vector<std::uint8_t>(12, 0));
    // The terminal block after the link.
    EXPECT_EQ(read32(state, 152), 0u);
}

TEST(BrowserPersistedState, ExtentIsThePixelSizeAt96DotsPerInchRoundedToHundredthsOfMillimetres) {
    struct Case {
        int pixels;
        std::uint32_t hundredths;
    };
    // Rounding is to the nearest value: 1 pixel is 26.46 and gives 26, 353 pixels are 9339.79 and
    // give 9340, which truncation would miss.
    for (const Case& c :
         {Case{0, 0}, Case{1, 26}, Case{96, 2540}, Case{469, 12409}, Case{353, 9340}, Case{587, 15531}}) {
        const auto state = mirunea::browserPersistedState(c.pixels, c.pixels);
        EXPECT_EQ(read32(state, 4), c.hundredths) << c.pixels;
        EXPECT_EQ(read32(state, 8), c.hundredths) << c.pixels;
    }
}

}  // namespace
