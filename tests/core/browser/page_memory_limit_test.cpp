/*
 * Pins the limit at a quarter of physical memory, kept between 512 and 2048 MiB: 1024 would give
 * 256 but is raised to 512, and 24105 is cut to 2048.
 */
#include "core/browser/page_memory_limit.h"

#include <gtest/gtest.h>

namespace {

TEST(PageMemoryLimit, IsAQuarterOfTheMachineWithinAFloorAndACeiling) {
    struct Case {
        std::uint64_t physicalMiB, limitMiB;
    };
    for (const Case& machine : {Case{1024, 512}, Case{2048, 512}, Case{4096, 1024}, Case{6000, 1500},
                                Case{8192, 2048}, Case{24105, 2048}, Case{262144, 2048}}) {
        EXPECT_EQ(mirunea::pageMemoryLimitMiB(machine.physicalMiB), machine.limitMiB) << machine.physicalMiB;
    }
}

}  // namespace
