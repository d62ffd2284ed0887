#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>
#include <vector>

#include "core/script_file/file_descriptor.h"
#include "core/script_file/file_metadata_posix.h"
#include "core/script_file/file_sizes.h"
#include "core/script_file/file_system.h"
#include "core/script_file/side_files_posix.h"

namespace mirunea::file_system {

namespace fs = std::filesystem;

namespace {

// A file named by a folder and a name in it; everything is done relative to the open folder, so a name
// works wherever the file system takes it, however long the path before it.
struct Place {
    fs::path folderPath;
    FileDescriptor folder;
    std::string name;

    fs::path path() const { return folderPath / name; }
};

// Follows symbolic links to the file they finally name, which need not exist yet: saving through a
// dangling link creates the file it names and keeps the link. Nothing for a loop of links.
std::optional<fs::path> followLinks(fs::path path) {
    constexpr int mostLinks = 40;
    for (int link = 0; link < mostLinks; ++link) {
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) return path;  // not a link, or nothing there yet
        target.resize(static_cast<std::size_t>(length));
        path = path.parent_path() / fs::path(target);
    }
    return std::nullopt;
}

std::optional<Place> placeOf(const fs::path& path) {
    const auto target = followLinks(path);
    if (!target || !target->has_filename()) return std::nullopt;
    Place place{target->parent_path(), FileDescriptor(-1), target->filename().string()};
    const fs::path folder = place.folderPath.empty() ? fs::path(".") : place.folderPath;
    // A folder that may be searched but not listed can still be saved into, though not flushed.
    place.folder = FileDescriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!place.folder.isOpen())
        place.folder = FileDescriptor(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!place.folder.isOpen()) return std::nullopt;
    return place;
}

bool writeAll(int fd, std::string_view bytes, off_t offset = 0) {
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return true;
}

std::optional<std::string> readAll(int fd, std::size_t size) {
    std::string bytes(size, '\0');
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t got = ::pread(fd, bytes.data() + filled, size - filled, static_cast<off_t>(filled));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        filled += static_cast<std::size_t>(got);
    }
    return bytes;
}

// Gives the file exactly these bytes and waits until they are on the disk.
bool writeWhole(int fd, std::string_view bytes) {
    const auto size = static_cast<off_t>(bytes.size());
    struct stat status;
    if (!writeAll(fd, bytes) || ::fstat(fd, &status) != 0) return false;
    // Cut only a file that was longer: some file systems (FAT through FUSE) cannot truncate at all.
    if (status.st_size > size && ::ftruncate(fd, size) != 0) return false;
    return ::fsync(fd) == 0;
}

void flushFolder(const Place& place) {
    ::fsync(place.folder.get());  // fails harmlessly on a folder opened only for its path
}

// The careful way that loses nothing: a complete new file, renamed over the old one in one step. Only
// when the old file has no other names and the new one can take its owner, mode and attributes.
bool replaceByRename(const Place& place, const struct stat& old, std::string_view bytes) {
    if (old.st_nlink != 1) return false;
    SideFile fresh(place.folder.get(), place.name, side_files::Kind::NewContent);
    if (!fresh.created() || !takeOverMetadata(fresh.fd(), place.path().c_str(), old) ||
        !writeWhole(fresh.fd(), bytes) || fresh.close() != 0 || !fresh.renameOnto(place.name)) {
        return false;
    }
    flushFolder(place);
    return true;
}

// A copy of the old content, named by its folder so it can be removed however long its path.
struct Copy {
    FileDescriptor folder;
    std::string name;
    fs::path path;
};

// A copy of the old content that survives a failed write: beside the file when there is room for it
// and the new content together, else in a spare folder on another disk.
std::optional<Copy> keepCopy(const Place& place, std::string_view old, std::size_t newSize) {
    std::vector<fs::path> folders;
    struct statvfs space;
    const bool roomBeside =
        ::fstatvfs(place.folder.get(), &space) != 0 ||
        std::uint64_t(space.f_bavail) * space.f_frsize > std::uint64_t(old.size()) + newSize;
    if (roomBeside) folders.push_back(place.folderPath);
    folders.push_back("/var/tmp");
    std::error_code noTemporaryFolder;
    const fs::path temporaryFolder = fs::temp_directory_path(noTemporaryFolder);
    if (!noTemporaryFolder) folders.push_back(temporaryFolder);
    if (!roomBeside) folders.push_back(place.folderPath);
    for (const fs::path& folderPath : folders) {
        FileDescriptor folder(folderPath == place.folderPath
                                  ? ::dup(place.folder.get())
                                  : ::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!folder.isOpen()) continue;
        SideFile copy(folder.get(), place.name, side_files::Kind::OldContent);
        if (copy.created() && writeWhole(copy.fd(), old) && copy.close() == 0) {
            copy.keep();
            return Copy{std::move(folder), copy.name(), folderPath / copy.name()};
        }
    }
    return std::nullopt;
}

void removeCopy(const std::optional<Copy>& copy) {
    if (copy) ::unlinkat(copy->folder.get(), copy->name.c_str(), 0);
}

// For a file the careful rename cannot replace: the new content goes into the file itself, while a
// copy of the old content waits until the new one is completely on the disk.
Replacement writeInPlace(const Place& place, std::string_view bytes) {
    const FileDescriptor file(::openat(place.folder.get(), place.name.c_str(),
                                       O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
    struct stat status;
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {ReplaceResult::CannotCreate, {}};
    }
    const auto sizeInMemory = file_sizes::inMemory(static_cast<std::uint64_t>(status.st_size));
    const auto old = sizeInMemory ? readAll(file.get(), *sizeInMemory) : std::nullopt;
    if (!old) return {ReplaceResult::CannotCreate, {}};
    std::optional<Copy> copy;
    if (!old->empty()) {
        copy = keepCopy(place, *old, bytes.size());
        if (!copy) return {ReplaceResult::NoRoom, {}};
    }
    if (writeWhole(file.get(), bytes)) {
        removeCopy(copy);
        return {ReplaceResult::Replaced, {}};
    }
    if (writeWhole(file.get(), *old)) {
        removeCopy(copy);
        return {ReplaceResult::WriteFailed, {}};
    }
    return {ReplaceResult::WriteFailed, copy ? copy->path : fs::path()};
}

Replacement createNew(const Place& place, std::string_view bytes) {
    const FileDescriptor file(
        ::openat(place.folder.get(), place.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file.isOpen()) return {ReplaceResult::CannotCreate, {}};
    if (writeWhole(file.get(), bytes)) {
        flushFolder(place);
        return {ReplaceResult::Replaced, {}};
    }
    ::unlinkat(place.folder.get(), place.name.c_str(), 0);
    return {ReplaceResult::WriteFailed, {}};
}

}  // namespace

Replacement replaceContent(const fs::path& path, std::string_view bytes) {
    const auto place = placeOf(path);
    if (!place) return {ReplaceResult::CannotCreate, {}};
    struct stat old;
    if (::fstatat(place->folder.get(), place->name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? createNew(*place, bytes) : Replacement{ReplaceResult::CannotCreate, {}};
    }
    // The write bits count even for root, who may write any file: a file marked read-only stays as it is.
    if (!S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0 ||
        ::faccessat(place->folder.get(), place->name.c_str(), W_OK, 0) != 0) {
        return {ReplaceResult::CannotCreate, {}};
    }
    Replacement replacement{ReplaceResult::Replaced, {}};
    if (!replaceByRename(*place, old, bytes)) replacement = writeInPlace(*place, bytes);
    if (replacement.result == ReplaceResult::Replaced) removeLeftovers(place->folder.get(), place->name);
    return replacement;
}

}  // namespace mirunea::file_system
