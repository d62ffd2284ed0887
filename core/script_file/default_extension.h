#pragma once

#include <filesystem>

namespace mirunea {

// Script files are offered as ".txt" files: a name typed without an extension gets it.
inline constexpr char scriptExtension[] = ".txt";

// For saving: the extension is added to a file name that has none.
std::filesystem::path pathForSaving(const std::filesystem::path& chosen);

// For opening: as for saving, unless a file of the name as typed exists.
std::filesystem::path pathForOpening(const std::filesystem::path& chosen);

}  // namespace mirunea
