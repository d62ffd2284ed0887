#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mirunea {

// What the user is told when a NUL ended the text the program could take and what followed it was left
// out, for a loaded file and for a paste alike: where the NUL stood, and that only the text before it
// was taken.

// `nulOffset` counts bytes from 0, as a file's positions are given.
std::string fileCutAtNulNotice(std::string_view readablePath, std::size_t nulOffset);

// `nulCharacter` counts characters from 1, as the editor's columns are given.
std::string pasteCutAtNulNotice(std::size_t nulCharacter);

}  // namespace mirunea
