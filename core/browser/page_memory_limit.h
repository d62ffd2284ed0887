#pragma once

#include <cstdint>

namespace mirunea {

// How much memory, in MiB, the engine's web process may use before the engine ends it: a quarter of the
// machine's memory, so that a page can never take the machine from the user, but at most 2 GiB, which is
// more than any ordinary page needs, and at least 512 MiB, so that ordinary pages still work on a small
// machine.
std::uint64_t pageMemoryLimitMiB(std::uint64_t physicalMemoryMiB);

}  // namespace mirunea
