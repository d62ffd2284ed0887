/*
 * Builds the names of side files and reads the process id back out of them. Both directions form
 * the same prefix from the cut file name and the marker, so a change to one must be made in the
 * other.
 */
#include "side_file_names.h"

#include <charconv>

namespace mirunea::side_files {

namespace {

constexpr std::size_t longestName = 255;
constexpr std::string_view marker = ".mirunea-";

std::string_view suffixOf(Kind kind) {
    return kind == Kind::NewContent ? ".tmp" : ".bak";
}

// What of the file's name goes into its side files' names: all of it, unless that would be too long.
std::string_view namePart(std::string_view fileName) {
    // Dot, marker, up to 20 process digits, dash, 8 hex digits and suffix take 43 bytes, which
    // leaves 212 for the file's name.
    constexpr std::size_t roomForTheRest = 1 + marker.size() + 20 + 1 + 8 + 4;
    return fileName.substr(0, longestName - roomForTheRest);
}

}  // namespace

std::string nameFor(std::string_view fileName, Kind kind, std::uint64_t process, std::uint32_t random) {
    char randomHex[9];
    const auto end = std::to_chars(randomHex, randomHex + 8, random, 16).ptr;
    std::string name = ".";
    name += namePart(fileName);
    name += marker;
    name += std::to_string(process);
    name += '-';
    name.append(randomHex, end);
    name += suffixOf(kind);
    return name;
}

std::optional<std::uint64_t> makerOf(std::string_view entry, std::string_view fileName) {
    std::string prefix = ".";
    prefix += namePart(fileName);
    prefix += marker;
    if (!entry.starts_with(prefix)) return std::nullopt;
    if (!entry.ends_with(suffixOf(Kind::NewContent)) && !entry.ends_with(suffixOf(Kind::OldContent))) {
        return std::nullopt;
    }
    entry.remove_prefix(prefix.size());
    std::uint64_t process = 0;
    const auto [afterProcess, error] = std::from_chars(entry.data(), entry.data() + entry.size(), process);
    // The suffix is still in the entry, so the digits stop at its dot at the latest and the
    // dereference stays in range. A number too large for 64 bits gives nothing.
    if (error != std::errc{} || afterProcess == entry.data() || *afterProcess != '-') return std::nullopt;
    return process;
}

}  // namespace mirunea::side_files
