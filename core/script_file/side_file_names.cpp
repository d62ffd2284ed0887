#include "core/script_file/side_file_names.h"

#include <charconv>

namespace mirunea::side_files {

namespace {

// Both file systems' limit: 255 bytes on POSIX ones, 255 UTF-16 units on NTFS.
constexpr std::size_t longestName = 255;
constexpr std::string_view marker = ".mirunea-";

std::string_view suffixOf(Kind kind) {
    return kind == Kind::NewContent ? ".tmp" : ".bak";
}

template <typename Char>
std::basic_string<Char> widened(std::string_view ascii) {
    return {ascii.begin(), ascii.end()};
}

// What of the file's name goes into its side files' names: all of it, unless that would be too long.
template <typename Char>
std::basic_string_view<Char> namePart(std::basic_string_view<Char> fileName) {
    constexpr std::size_t roomForTheRest = 1 + marker.size() + 20 + 1 + 8 + 4;
    return fileName.substr(0, longestName - roomForTheRest);
}

template <typename Char>
std::basic_string<Char> prefixFor(std::basic_string_view<Char> fileName) {
    std::basic_string<Char> prefix = widened<Char>(".");
    prefix += namePart(fileName);
    prefix += widened<Char>(marker);
    return prefix;
}

template <typename Char>
std::basic_string<Char> nameOf(std::basic_string_view<Char> fileName, Kind kind, std::uint64_t process,
                               std::uint32_t random) {
    char randomHex[9];
    const auto end = std::to_chars(randomHex, randomHex + 8, random, 16).ptr;
    std::basic_string<Char> name = prefixFor(fileName);
    name += widened<Char>(std::to_string(process));
    name += Char('-');
    name += widened<Char>(std::string_view(randomHex, end));
    name += widened<Char>(suffixOf(kind));
    return name;
}

template <typename Char>
std::optional<std::uint64_t> makerFrom(std::basic_string_view<Char> entry,
                                       std::basic_string_view<Char> fileName) {
    const std::basic_string<Char> prefix = prefixFor(fileName);
    // Only new content is a leftover: a copy of old content may be the one a message told the user about.
    if (!entry.starts_with(prefix) || !entry.ends_with(widened<Char>(suffixOf(Kind::NewContent)))) {
        return std::nullopt;
    }
    entry.remove_prefix(prefix.size());
    // Up to 19 digits, which always fit, then the dash before the random part.
    std::uint64_t process = 0;
    std::size_t at = 0;
    for (; at < 19 && at < entry.size() && entry[at] >= Char('0') && entry[at] <= Char('9'); ++at) {
        process = process * 10 + static_cast<std::uint64_t>(entry[at] - Char('0'));
    }
    if (at == 0 || at == entry.size() || entry[at] != Char('-')) return std::nullopt;
    return process;
}

}  // namespace

std::string nameFor(std::string_view fileName, Kind kind, std::uint64_t process, std::uint32_t random) {
    return nameOf(fileName, kind, process, random);
}

std::wstring nameFor(std::wstring_view fileName, Kind kind, std::uint64_t process, std::uint32_t random) {
    return nameOf(fileName, kind, process, random);
}

std::optional<std::uint64_t> makerOf(std::string_view entry, std::string_view fileName) {
    return makerFrom(entry, fileName);
}

std::optional<std::uint64_t> makerOf(std::wstring_view entry, std::wstring_view fileName) {
    return makerFrom(entry, fileName);
}

}  // namespace mirunea::side_files
