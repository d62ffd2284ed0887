#pragma once

#include <cstdint>
#include <string_view>

namespace mirunea {

// How much memory, in MiB, the engine's web process may use before the engine ends it: a quarter of the
// machine's memory, so that a page can never take the machine from the user, but at most 2 GiB, which is
// more than any ordinary page needs, and at least 512 MiB, so that ordinary pages still work on a small
// machine.
std::uint64_t pageMemoryLimitMiB(std::uint64_t physicalMemoryMiB);

// How far past that limit a page's process can get before it is ended: what a page can make resident
// between two looks at its memory, 10 ms apart, at 12 GB/s, with the time the ending takes.
inline constexpr std::uint64_t pageMemoryMarginMiB = 128;

// Whether an engine process, by the name the system gives it (at most 15 bytes of its program's name),
// runs a page's content and so is held to the limit. The network process serves every page, and the
// sandbox's own processes run none.
bool runsPageContent(std::string_view processName);

}  // namespace mirunea
