#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace mirunea {

// A clipboard's text ends at its first NUL, so a paste takes only what stands before it. Given all of
// the data a clipboard holds, these tell where such a NUL cut text off: the NUL's character position,
// from 1, when anything but more NULs follows it (some programs count their terminating NUL in), else
// nothing.
std::optional<std::size_t> nulCuttingText(std::string_view utf8Data);
std::optional<std::size_t> nulCuttingText(std::u16string_view utf16Data);

}  // namespace mirunea
