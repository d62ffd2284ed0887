#include "core/script/load_progress.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Sizes as a 32-bit build counts them, where done * 1000 no longer fits past 4,294,967 units.
TEST(LoadProgress, ThousandthsHoldForLargeLoadsInA32BitBuild) {
    struct Point {
        std::uint32_t done, total;
        int permille;
    };
    const Point points[] = {
        {0, 20'000'000, 0},
        {4'294'968, 20'000'000, 214},
        {15'000'000, 20'000'000, 750},
        {64 * 1024 * 1024 - 1, 64 * 1024 * 1024, 999},
        {64 * 1024 * 1024, 64 * 1024 * 1024, 1000},
        {0, 0, 1000},
    };
    for (const auto& point : points) {
        EXPECT_EQ(mirunea::loadPermille(point.done, point.total), point.permille)
            << point.done << " of " << point.total;
    }
}

}  // namespace
