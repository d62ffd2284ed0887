#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace mirunea {

// The state the browser control starts from, as the control itself saves it: the pane's extent in units
// of 0.01 mm, large-icon folder view, and an empty Shell Link (no location), so that the pane comes up at
// its layout size and shows no page. The control reads it through IPersistStreamInit::Load.
inline constexpr std::size_t browserPersistedStateSize = 156;
using BrowserPersistedState = std::array<std::uint8_t, browserPersistedStateSize>;

// The pane's size is given in pixels at 96 pixels per inch.
BrowserPersistedState browserPersistedState(int widthPixels, int heightPixels);

}  // namespace mirunea
