#pragma once

#include <string>
#include <string_view>

// Windows paths in the form the system takes at any length, past the 260 characters of MAX_PATH.
namespace mirunea::long_path {

// A path the system takes as it is, not to be made full first: "\\?\…" (already in the long form) and
// "\\.\…" (a device, such as "\\.\NUL" or a pipe).
bool isVerbatim(std::wstring_view path);

// The long form of a full path: "C:\…" becomes "\\?\C:\…" and "\\server\share\…" becomes
// "\\?\UNC\server\share\…", with "/" made "\" (the long form takes no other separator). Anything else,
// verbatim paths among them, is returned as it is.
std::wstring longPathForm(std::wstring_view fullPath);

}  // namespace mirunea::long_path
