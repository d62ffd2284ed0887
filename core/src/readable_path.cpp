#include "mirunea/readable_path.h"

#include <cstdio>

#include "utf8.h"

namespace mirunea {

std::string readablePath(const std::filesystem::path& path) {
    std::error_code noWorkingFolder;
    const std::filesystem::path absolute =
        path.empty() ? path : std::filesystem::absolute(path, noWorkingFolder);
    const std::string bytes = (noWorkingFolder ? path : absolute).string();
    std::string readable;
    readable.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = utf8::read(bytes, at).length;
        if (length != 0) {
            readable.append(bytes, at, length);
            at += length;
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(bytes[at]));
            readable += escape;
            ++at;
        }
    }
    return readable;
}

}  // namespace mirunea
