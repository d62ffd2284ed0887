/*
 * Limits one transfer to 2^30 bytes: with 3 GiB remaining it gives 1 GiB.
 */
#include "core/script_file/file_sizes.h"

#include <algorithm>

namespace mirunea::file_sizes {

std::uint32_t chunkOf(std::uint64_t remaining) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(remaining, std::uint64_t(1) << 30));
}

}  // namespace mirunea::file_sizes
