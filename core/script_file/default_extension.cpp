#include "core/script_file/default_extension.h"

namespace mirunea {

std::filesystem::path pathForSaving(const std::filesystem::path& chosen) {
    // No name, no extension: an empty path must not become a file called ".txt".
    if (chosen.has_extension() || !chosen.has_filename()) return chosen;
    std::filesystem::path withExtension = chosen;
    withExtension += scriptExtension;
    return withExtension;
}

std::filesystem::path pathForOpening(const std::filesystem::path& chosen) {
    std::error_code ignored;
    if (std::filesystem::exists(chosen, ignored)) return chosen;
    return pathForSaving(chosen);
}

}  // namespace mirunea
