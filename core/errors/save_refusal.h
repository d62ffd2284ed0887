#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace mirunea {

// A place in editor text that has no Shift-JIS form: a character, or a byte that starts no character.
struct Unsavable {
    std::size_t line;    // from 1
    char32_t codePoint;  // the character's, or the byte's value
    bool isByte;
    bool operator==(const Unsavable&) const = default;
};

// How many places a refusal lists.
inline constexpr std::size_t refusalListsAtMost = 5;

// The text of a save refused over `total` places, the first of them in `first` (as many as the refusal
// lists). Its first line says why the first place cannot be saved; when there are more, the next lines
// give their number and each listed place with its line.
std::string saveRefusal(const std::vector<Unsavable>& first, std::size_t total);

}  // namespace mirunea
