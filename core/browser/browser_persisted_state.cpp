/*
 * Builds the fixed-size state by writing a few fields at set offsets into a zeroed array. The
 * control's own fields come first and the Shell Link header follows; StateWriter stores the
 * numbers in the same byte order on every host. Only the two extents depend on the arguments.
 */
#include "core/browser/browser_persisted_state.h"

#include <cstdint>

namespace mirunea {

namespace {

constexpr std::uint32_t controlBlockSize = 76;
constexpr std::uint32_t shellLinkHeaderSize = 76;
constexpr std::uint32_t linkIsUnicode = 0x80;
constexpr std::uint32_t showNormal = 1;

// GUIDs in their memory layout: three little-endian fields, then eight bytes as they stand.
constexpr std::uint8_t largeIconsView[16] = {0xE0, 0xD0, 0x57, 0x00, 0x73, 0x35, 0xCF, 0x11,
                                             0xAE, 0x69, 0x08, 0x00, 0x2B, 0x2E, 0x12, 0x62};
constexpr std::uint8_t shellLinkClass[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                             0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// Rounded to the nearest unit, as the control rounds its own extent.
std::uint32_t hundredthsOfMillimetre(int pixels) {
    constexpr std::int64_t hundredthsPerInch = 2540;
    constexpr std::int64_t pixelsPerInch = 96;
    // 100 pixels give (254000 + 48) / 96 = 2646. The product is 64-bit because a 32-bit int would
    // overflow above about 845,000 pixels.
    return static_cast<std::uint32_t>((pixels * hundredthsPerInch + pixelsPerInch / 2) / pixelsPerInch);
}

class StateWriter {
public:
    explicit StateWriter(BrowserPersistedState& state) : state_(state) {}

    // Low byte first: 76 is stored as 4C 00 00 00. The offset is not checked, so offset + 3 must
    // stay below 156.
    void put32(std::size_t offset, std::uint32_t value) {
        for (std::size_t i = 0; i < 4; ++i) state_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    void putGuid(std::size_t offset, const std::uint8_t (&guid)[16]) {
        for (std::size_t i = 0; i < 16; ++i) state_[offset + i] = guid[i];
    }

private:
    BrowserPersistedState& state_;
};

}  // namespace

BrowserPersistedState browserPersistedState(int widthPixels, int heightPixels) {
    BrowserPersistedState state{};
    StateWriter writer(state);
    writer.put32(0, controlBlockSize);
    writer.put32(4, hundredthsOfMillimetre(widthPixels));
    writer.put32(8, hundredthsOfMillimetre(heightPixels));
    writer.put32(36, controlBlockSize);
    writer.put32(48, 1);
    writer.putGuid(52, largeIconsView);
    writer.put32(68, 8);

    // The link begins right after the 76-byte control block; its header takes another 76 bytes and
    // ends at 152.
    constexpr std::size_t link = 76;
    writer.put32(link, shellLinkHeaderSize);
    writer.putGuid(link + 4, shellLinkClass);
    // No other flag is set, so the header announces no item list or location after it.
    writer.put32(link + 20, linkIsUnicode);
    writer.put32(link + 60, showNormal);
    // Everything else, the terminal block at 152 included, stays zero.
    return state;
}

}  // namespace mirunea
