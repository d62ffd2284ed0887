#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>
#include <optional>
#include <vector>

#include "core/file_system/file_descriptor.h"
#include "core/file_system/file_metadata_posix.h"
#include "core/file_system/file_system.h"
#include "core/file_system/side_files_posix.h"
#include "core/script_file/file_sizes.h"
#include "core/script_file/in_place_write.h"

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

// The file and its folder, open for a write in place; copies are named by their open folder, so they
// can be removed however long their path.
class PosixInPlaceFile final : public InPlaceFile {
public:
    PosixInPlaceFile(const Place& place, FileDescriptor file)
        : folderPath_(place.folderPath),
          folder_(::dup(place.folder.get())),
          name_(place.name),
          file_(std::move(file)) {}

    std::optional<std::string> readAll() override {
        struct stat status;
        if (::fstat(file_.get(), &status) != 0) return std::nullopt;
        const auto size = file_sizes::inMemory(static_cast<std::uint64_t>(status.st_size));
        return size ? file_system::readAll(file_.get(), *size) : std::nullopt;
    }

    bool writeWhole(std::string_view bytes) override { return file_system::writeWhole(file_.get(), bytes); }

    fs::path folder() const override { return folderPath_; }

    std::optional<std::uint64_t> freeSpaceBeside() override {
        struct statvfs space;
        if (::fstatvfs(folder_.get(), &space) != 0) return std::nullopt;
        return std::uint64_t(space.f_bavail) * space.f_frsize;
    }

    std::vector<fs::path> spareFolders() override {
        std::vector<fs::path> folders = {"/var/tmp"};
        std::error_code noTemporaryFolder;
        const fs::path temporaryFolder = fs::temp_directory_path(noTemporaryFolder);
        if (!noTemporaryFolder) folders.push_back(temporaryFolder);
        return folders;
    }

    std::optional<fs::path> makeCopy(const fs::path& folderPath, std::string_view bytes) override {
        FileDescriptor folder(folderPath == folderPath_
                                  ? ::dup(folder_.get())
                                  : ::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!folder.isOpen()) return std::nullopt;
        SideFile copy(folder.get(), name_, side_files::Kind::OldContent);
        if (!copy.created() || !file_system::writeWhole(copy.fd(), bytes) || copy.close() != 0) {
            return std::nullopt;
        }
        copy.keep();
        copyFolder_ = std::move(folder);
        copyName_ = copy.name();
        return folderPath / copyName_;
    }

    void removeCopy() override { ::unlinkat(copyFolder_.get(), copyName_.c_str(), 0); }

private:
    fs::path folderPath_;
    FileDescriptor folder_;
    std::string name_;
    FileDescriptor file_;
    FileDescriptor copyFolder_{-1};
    std::string copyName_;
};

std::unique_ptr<InPlaceFile> openInPlace(const Place& place) {
    FileDescriptor file(::openat(place.folder.get(), place.name.c_str(),
                                 O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
    struct stat status;
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
    return std::make_unique<PosixInPlaceFile>(place, std::move(file));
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

std::unique_ptr<InPlaceFile> openInPlace(const fs::path& path) {
    const auto place = placeOf(path);
    return place ? openInPlace(*place) : nullptr;
}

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
    if (!replaceByRename(*place, old, bytes)) {
        // For a file the careful rename cannot replace: the new content goes into the file itself.
        const auto file = openInPlace(*place);
        replacement = file ? writeInPlace(*file, bytes) : Replacement{ReplaceResult::CannotCreate, {}};
    }
    if (replacement.result == ReplaceResult::Replaced) removeLeftovers(place->folder.get(), place->name);
    return replacement;
}

}  // namespace mirunea::file_system
