#include "core/browser/page_memory_limit.h"

#include <algorithm>

namespace mirunea {

std::uint64_t pageMemoryLimitMiB(std::uint64_t physicalMemoryMiB) {
    constexpr std::uint64_t floorMiB = 512, ceilingMiB = 2048;
    return std::clamp(physicalMemoryMiB / 4, floorMiB, ceilingMiB);
}

bool runsPageContent(std::string_view processName) {
    // WebKitWebProcess and WebKitGPUProcess, cut to the 15 bytes the system keeps.
    return processName == "WebKitWebProces" || processName == "WebKitGPUProces";
}

}  // namespace mirunea
