#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <cerrno>
#include <cstdint>

#include "core/file_system/file_descriptor.h"
#include "core/file_system/file_system.h"

namespace mirunea::file_system {

namespace {

// Files under /proc and /sys are made up as they are read: they claim a size they do not have.
bool isMadeUpWhenRead(int fd) {
    struct statfs fileSystem;
    if (::fstatfs(fd, &fileSystem) != 0) return false;
    return fileSystem.f_type == PROC_SUPER_MAGIC || fileSystem.f_type == SYSFS_MAGIC;
}

// The whole file of the size fstat gave, unless it is not that size any more or reading fails.
WholeFile readExactly(int fd, std::size_t size) {
    WholeFile file{ReadResult::Read, std::string(size, '\0')};
    std::size_t filled = 0;
    for (;;) {
        // One byte of room past the expected end shows a file that grew while it was read.
        char extra;
        char* into = filled < size ? file.bytes.data() + filled : &extra;
        const std::size_t wanted = filled < size ? size - filled : 1;
        const ssize_t got = ::read(fd, into, wanted);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return {ReadResult::ReadFailed, {}};
        if (got == 0 && filled == size) return file;
        if (got == 0 || filled == size) return {ReadResult::ChangedWhileReading, {}};
        filled += static_cast<std::size_t>(got);
    }
}

}  // namespace

WholeFile readWholeFile(const std::filesystem::path& path, std::size_t maximumSize) {
    // Non-blocking, so that opening a FIFO returns at once and is then refused as not an ordinary file.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat status;
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0) return {ReadResult::CannotOpen, {}};
    if (!S_ISREG(status.st_mode) || isMadeUpWhenRead(file.get())) return {ReadResult::NotOrdinaryFile, {}};
    if (static_cast<std::uint64_t>(status.st_size) > maximumSize) return {ReadResult::TooLarge, {}};
    return readExactly(file.get(), static_cast<std::size_t>(status.st_size));
}

}  // namespace mirunea::file_system
