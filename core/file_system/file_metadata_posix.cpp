#include "core/file_system/file_metadata_posix.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace mirunea::file_system {

namespace {

// The names of the extended attributes (access control lists among them), or nothing when they
// cannot be read. A file system without them has none.
template <typename ListCall>
std::optional<std::vector<std::string>> attributeNames(ListCall list) {
    for (;;) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0) {
            if (errno == ENOTSUP) return std::vector<std::string>{};
            return std::nullopt;
        }
        std::string buffer(static_cast<std::size_t>(size), '\0');
        const ssize_t got = list(buffer.data(), buffer.size());
        if (got < 0 && errno == ERANGE) continue;  // attributes were added meanwhile
        if (got < 0) return std::nullopt;
        std::vector<std::string> names;
        for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
            names.emplace_back(buffer.c_str() + at);
            at += names.back().size() + 1;
        }
        return names;
    }
}

std::optional<std::string> attributeValue(const char* path, const std::string& name) {
    for (;;) {
        const ssize_t size = ::lgetxattr(path, name.c_str(), nullptr, 0);
        if (size < 0) return std::nullopt;
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::lgetxattr(path, name.c_str(), value.data(), value.size());
        if (got < 0 && errno == ERANGE) continue;
        if (got < 0) return std::nullopt;
        value.resize(static_cast<std::size_t>(got));
        return value;
    }
}

// A new file may have been given attributes of its own, such as a folder's default access control list.
bool takeOverAttributes(int fd, const char* oldPath) {
    const auto oldNames =
        attributeNames([&](char* list, std::size_t size) { return ::llistxattr(oldPath, list, size); });
    const auto newNames =
        attributeNames([&](char* list, std::size_t size) { return ::flistxattr(fd, list, size); });
    if (!oldNames || !newNames) return false;
    for (const std::string& name : *newNames) {
        if (std::ranges::find(*oldNames, name) == oldNames->end() && ::fremovexattr(fd, name.c_str()) != 0) {
            return false;
        }
    }
    for (const std::string& name : *oldNames) {
        const auto value = attributeValue(oldPath, name);
        if (!value || ::fsetxattr(fd, name.c_str(), value->data(), value->size(), 0) != 0) return false;
    }
    return true;
}

// Some file systems (FAT, for one) cannot store modes at all; their files all show the same one.
bool cannotStoreModes(int error) {
    return error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

}  // namespace

bool takeOverMetadata(int fd, const char* oldPath, const struct stat& old) {
    struct stat created;
    if (::fstat(fd, &created) != 0) return false;
    // Only root, or an owner passing the file to one of its own groups, may do this.
    if ((created.st_uid != old.st_uid || created.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    // After fchown, which clears set-user-id and set-group-id bits.
    if (::fchmod(fd, old.st_mode & 07777) != 0 && !cannotStoreModes(errno)) return false;
    return takeOverAttributes(fd, oldPath);
}

}  // namespace mirunea::file_system
