#include "mirunea/readable_path.h"

#include <concepts>
#include <cstdio>
#include <string_view>

#include "utf8.h"

namespace mirunea {

namespace {

void appendEscape(std::string& readable, const char* format, unsigned value) {
    char escape[7];
    std::snprintf(escape, sizeof escape, format, value);
    readable += escape;
}

// A POSIX path is bytes: those that are not part of a UTF-8 character are shown as "\xFF".
template <typename Char>
requires std::same_as<Char, char> std::string readableText(std::basic_string_view<Char> bytes) {
    std::string readable;
    readable.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = utf8::read(bytes, at).length;
        if (length != 0) {
            readable.append(bytes, at, length);
            at += length;
        } else {
            appendEscape(readable, "\\x%02X", static_cast<unsigned char>(bytes[at]));
            ++at;
        }
    }
    return readable;
}

// A Windows path is UTF-16: a surrogate without its other half is shown as "\uD800". The "\\?\" that
// lifts the length limit is not part of the name the user knows.
template <typename Char>
requires std::same_as<Char, wchar_t> std::string readableText(std::basic_string_view<Char> given) {
    std::wstring path(given);
    if (path.starts_with(L"\\\\?\\UNC\\")) {
        path.replace(0, 8, L"\\\\");
    } else if (path.starts_with(L"\\\\?\\")) {
        path.erase(0, 4);
    }
    std::string readable;
    readable.reserve(path.size());
    for (std::size_t at = 0; at < path.size(); ++at) {
        const char32_t unit = path[at];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && at + 1 < path.size() && path[at + 1] >= 0xDC00 && path[at + 1] <= 0xDFFF) {
            utf8::append(readable, 0x10000 + ((unit - 0xD800) << 10) + (path[at + 1] - 0xDC00u));
            ++at;
        } else if (high || low) {
            appendEscape(readable, "\\u%04X", static_cast<unsigned>(unit));
        } else {
            utf8::append(readable, unit);
        }
    }
    return readable;
}

}  // namespace

std::string readablePath(const std::filesystem::path& path) {
    std::error_code noWorkingFolder;
    const std::filesystem::path absolute =
        path.empty() ? path : std::filesystem::absolute(path, noWorkingFolder);
    const std::filesystem::path& shown = noWorkingFolder ? path : absolute;
    return readableText<std::filesystem::path::value_type>(shown.native());
}

}  // namespace mirunea
