/*
 * Turns a path into its full long form, handing back empty and verbatim ones unchanged.
 */
#include "core/file_system/system_path_win32.h"

#include <windows.h>

#include <string>

#include "core/script_file/long_path_form.h"

namespace mirunea::file_system {

std::filesystem::path systemPath(const std::filesystem::path& path) {
    const std::wstring& given = path.native();
    if (given.empty() || long_path::isVerbatim(given)) return path;
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return path;
        // A 300-character path first returns 301, counting the NUL, then 300 in a buffer of 301,
        // which fits.
        const bool fitted = length < full.size();
        full.resize(length);
        if (fitted) return long_path::longPathForm(full);
    }
}

}  // namespace mirunea::file_system
