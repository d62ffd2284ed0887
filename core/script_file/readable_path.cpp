#include "core/script_file/readable_path.h"

#include <concepts>
#include <cstdio>
#include <string_view>

#include "core/codec/utf8.h"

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

// A Windows path is UTF-16: a surrogate without its other half is shown as "\uD800".
template <typename Char>
requires std::same_as<Char, wchar_t> std::string readableText(std::basic_string_view<Char> path) {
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

// The "\\?\" that lifts Windows' length limit is no part of the name the user knows (and
// std::filesystem would take the rest for a relative path).
std::filesystem::path withoutLengthPrefix(const std::filesystem::path& path) {
    using Text = std::filesystem::path::string_type;
    const Text& native = path.native();
    if constexpr (std::same_as<std::filesystem::path::value_type, wchar_t>) {
        const Text uncPrefix = {'\\', '\\', '?', '\\', 'U', 'N', 'C', '\\'};
        const Text longPrefix = {'\\', '\\', '?', '\\'};
        if (native.starts_with(uncPrefix)) return Text(2, '\\') + native.substr(uncPrefix.size());
        if (native.starts_with(longPrefix)) return native.substr(longPrefix.size());
    }
    return path;
}

// A network path (\\server\share\…) is absolute already; std::filesystem on MinGW does not know it
// as such and would put the current drive before it.
bool isNetworkPath(const std::filesystem::path& path) {
    const auto isSeparator = [](auto unit) {
        return unit == '/' || unit == std::filesystem::path::preferred_separator;
    };
    const auto& native = path.native();
    return native.size() >= 2 && isSeparator(native[0]) && isSeparator(native[1]);
}

}  // namespace

std::string readablePath(const std::filesystem::path& given) {
    const std::filesystem::path path = withoutLengthPrefix(given);
    std::error_code noWorkingFolder;
    const std::filesystem::path absolute =
        path.empty() || isNetworkPath(path) ? path : std::filesystem::absolute(path, noWorkingFolder);
    const std::filesystem::path& shown = noWorkingFolder ? path : absolute;
    return readableText<std::filesystem::path::value_type>(shown.native());
}

}  // namespace mirunea
