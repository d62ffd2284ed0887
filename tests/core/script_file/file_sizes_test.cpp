/*
 * Checks, over tables of sizes, how a 64-bit byte count is narrowed to 32 bits: as the part one
 * call moves, and as a size in memory.
 */
#include "core/script_file/file_sizes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

using namespace mirunea::file_sizes;

constexpr std::uint64_t gibibyte = std::uint64_t(1) << 30;

TEST(FileSizes, EachCallMovesAtMostAGibibyteOfWhatRemains) {
    const struct {
        std::uint64_t remaining;
        std::uint32_t chunk;
    } cases[] = {
        {0, 0},
        {5, 5},
        {gibibyte, gibibyte},
        {gibibyte + 1, gibibyte},
        {5 * gibibyte, gibibyte},
        {std::uint64_t(-1), gibibyte},
    };
    for (const auto& c : cases) EXPECT_EQ(chunkOf(c.remaining), c.chunk) << c.remaining;
}

// What a 32-bit system can hold in memory: a file over 4 GiB is not cut to its low 32 bits.
TEST(FileSizes, AFileTooLargeForMemoryHasNoSizeInIt) {
    const struct {
        std::uint64_t fileSize;
        std::optional<std::uint32_t> inMemory;
    } cases[] = {
        {0, 0u},
        {4 * gibibyte - 1, std::uint32_t(4 * gibibyte - 1)},
        {4 * gibibyte, std::nullopt},
        {5 * gibibyte, std::nullopt},
    };
    // The size type is fixed at 32 bits, so a 64-bit build meets the limit too: 4 GiB - 1 =
    // 4294967295 is the last size that fits, and one byte more gives nullopt.
    for (const auto& c : cases) EXPECT_EQ(inMemory<std::uint32_t>(c.fileSize), c.inMemory) << c.fileSize;
}

}  // namespace
