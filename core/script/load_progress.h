#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>

namespace mirunea {

// How far a load of `total` units has got after `done`, in thousandths. The product is formed in 64
// bits whatever the size type: in a 32-bit build, done * 1000 would overflow past 4 MiB.
template <std::unsigned_integral Size>
constexpr int loadPermille(Size done, Size total) {
    if (total == 0) return 1000;
    return static_cast<int>(std::uint64_t{std::min(done, total)} * 1000 / total);
}

}  // namespace mirunea
