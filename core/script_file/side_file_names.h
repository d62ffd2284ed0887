#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Names of the files a save makes beside the file it saves: a new copy to rename onto it, or a copy of
// the old content while it is written in place. They start with a dot and carry this program's name
// and the saving process's id, so a later save can tell which new copies a killed save left behind.
// A copy of old content is never taken for a leftover: a failed save may have named it in its message,
// and it stays until the user removes it.
// Names are bytes on POSIX and UTF-16 on Windows.
namespace mirunea::side_files {

enum class Kind { NewContent, OldContent };

// ".<name>.mirunea-<process>-<random>.tmp" or "….bak"; the file's own name is cut so that the whole
// stays within the longest name file systems take.
std::string nameFor(std::string_view fileName, Kind kind, std::uint64_t process, std::uint32_t random);
std::wstring nameFor(std::wstring_view fileName, Kind kind, std::uint64_t process, std::uint32_t random);

// The process that made `entry` as a new-content side file of `fileName`, or nothing when it is not one
// (copies of old content included).
std::optional<std::uint64_t> makerOf(std::string_view entry, std::string_view fileName);
std::optional<std::uint64_t> makerOf(std::wstring_view entry, std::wstring_view fileName);

}  // namespace mirunea::side_files
