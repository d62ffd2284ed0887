#pragma once

#include <filesystem>
#include <string>

namespace mirunea {

// A path as messages show it: as given, made absolute, with every byte that is not part of a UTF-8
// character written as "\xFF", so a name in another encoding still shows which file it is.
std::string readablePath(const std::filesystem::path& path);

}  // namespace mirunea
