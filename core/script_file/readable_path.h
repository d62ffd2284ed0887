#pragma once

#include <filesystem>
#include <string>

namespace mirunea {

// A path as messages show it: as given, made absolute, with every byte that is not part of a UTF-8
// character written as "\xFF", so a name in another encoding still shows which file it is. A Windows
// path is shown in UTF-8, half of a UTF-16 character as "\uD800".
std::string readablePath(const std::filesystem::path& path);

}  // namespace mirunea
