#pragma once

#include <chrono>

namespace mirunea {

// When a page is ready for keys, as the automation program waits for it: once it has not changed for
// pageQuietFor, looked at every pageQuietLook; a page that keeps changing is taken as it is after
// pageQuietAtMost.
inline constexpr std::chrono::milliseconds pageQuietFor{300};
inline constexpr std::chrono::milliseconds pageQuietAtMost{5000};
inline constexpr std::chrono::milliseconds pageQuietLook{50};

}  // namespace mirunea
