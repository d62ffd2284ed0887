#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <new>

namespace mirunea {

// Room for `count` units of input that give at most `mostBytesEach` bytes each, to be written straight
// into, uninitialised. A product that does not fit in a size (on a 32-bit system, text of a gigabyte or
// more) is more than memory holds, not a small buffer that the writing would overrun.
inline std::unique_ptr<char[]> outputBuffer(std::size_t count, std::size_t mostBytesEach) {
    if (count > std::numeric_limits<std::size_t>::max() / mostBytesEach) throw std::bad_alloc();
    return std::make_unique_for_overwrite<char[]>(count * mostBytesEach);
}

}  // namespace mirunea
