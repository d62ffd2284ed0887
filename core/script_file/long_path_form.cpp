/*
 * Rewrites full Windows paths into the long form by looking at their first characters; no system
 * call is made, so the path need not exist. longPathForm tests for verbatim, drive and network
 * paths in that order.
 */
#include "core/script_file/long_path_form.h"

#include <algorithm>

namespace mirunea::long_path {

namespace {

bool isSeparator(wchar_t unit) {
    return unit == L'\\' || unit == L'/';
}

bool isDriveLetter(wchar_t unit) {
    return (unit >= L'A' && unit <= L'Z') || (unit >= L'a' && unit <= L'z');
}

std::wstring withBackslashes(std::wstring_view path) {
    std::wstring converted(path);
    std::ranges::replace(converted, L'/', L'\\');
    return converted;
}

}  // namespace

bool isVerbatim(std::wstring_view path) {
    return path.size() >= 4 && isSeparator(path[0]) && isSeparator(path[1]) &&
           (path[2] == L'?' || path[2] == L'.') && isSeparator(path[3]);
}

std::wstring longPathForm(std::wstring_view fullPath) {
    // Must come before the server test, which "\\?\C:\a" would also pass, ending up as
    // "\\?\UNC\?\C:\a".
    if (isVerbatim(fullPath)) return std::wstring(fullPath);
    if (fullPath.size() >= 3 && isDriveLetter(fullPath[0]) && fullPath[1] == L':' &&
        isSeparator(fullPath[2])) {
        return L"\\\\?\\" + withBackslashes(fullPath);
    }
    // A server name follows the two separators; "\\" alone or "\\\…" names no server.
    if (fullPath.size() >= 3 && isSeparator(fullPath[0]) && isSeparator(fullPath[1]) &&
        !isSeparator(fullPath[2])) {
        // Dropping both leading separators turns "//srv/a" into "\\?\UNC\srv\a".
        return L"\\\\?\\UNC\\" + withBackslashes(fullPath.substr(2));
    }
    return std::wstring(fullPath);
}

}  // namespace mirunea::long_path
