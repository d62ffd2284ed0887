#pragma once

#include <filesystem>

namespace mirunea::file_system {

// The path to hand to the system for `path`: made full (relative to the working folder, with "." and
// ".." resolved, as the system would) and then put in the long form, so that no call of this layer
// stops at MAX_PATH. An empty path, or one the system cannot make full, is returned as it is.
std::filesystem::path systemPath(const std::filesystem::path& path);

}  // namespace mirunea::file_system
