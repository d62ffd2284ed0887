#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

// Sizes of files are 64-bit on every system; sizes in memory and the counts of the system's read and
// write calls may be 32-bit. Converting between them is done here only.
namespace mirunea::file_sizes {

// The most one read or write call moves: a gigabyte, well within the 32 bits the calls count in.
std::uint32_t chunkOf(std::uint64_t remaining);

// A file's size as a count of bytes in memory, or nothing when memory cannot hold it: a file over 4 GiB
// on a 32-bit system, which a plain conversion would cut to its low 32 bits.
template <std::unsigned_integral MemorySize = std::size_t>
std::optional<MemorySize> inMemory(std::uint64_t fileSize) {
    if (fileSize > std::numeric_limits<MemorySize>::max()) return std::nullopt;
    return static_cast<MemorySize>(fileSize);
}

}  // namespace mirunea::file_sizes
