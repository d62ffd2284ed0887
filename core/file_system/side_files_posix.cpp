/*
 * Creates side files next to a saved file under names built from the process id and a random
 * number, and deletes those no longer needed. removeLeftovers reads the maker's id back from each
 * name and spares files whose maker still runs as another process.
 */
#include "core/file_system/side_files_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>

namespace mirunea::file_system {

namespace {

bool isRunning(std::uint64_t process) {
    if (process == 0 || process > std::uint64_t(INT_MAX)) return false;  // kill would mean a group
    // Our own id counts as not running, so this process's leftovers go too; EPERM means the
    // process exists but may not be signalled.
    return process != static_cast<std::uint64_t>(::getpid()) &&
           (::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM);
}

}  // namespace

SideFile::SideFile(int folder, const std::string& fileName, side_files::Kind kind) : folder_(folder) {
    std::random_device random;
    for (int attempt = 0; attempt < 100 && !fd_.isOpen(); ++attempt) {
        name_ = side_files::nameFor(fileName, kind, static_cast<std::uint64_t>(::getpid()), random());
        // O_EXCL never opens an existing file; only a taken name is worth another try.
        fd_ = FileDescriptor(::openat(folder, name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!fd_.isOpen() && errno != EEXIST) break;
    }
}

bool SideFile::renameOnto(const std::string& target) {
    // Once renamed, the file must survive remove().
    kept_ = ::renameat(folder_, name_.c_str(), folder_, target.c_str()) == 0;
    return kept_;
}

void SideFile::remove() {
    if (!name_.empty() && !kept_) ::unlinkat(folder_, name_.c_str(), 0);
    name_.clear();
}

// Called after a save has made the file whole again, so what a killed save left is of no more use.
void removeLeftovers(int folder, const std::string& fileName) {
    // Opened anew because `folder` may be an O_PATH descriptor, which cannot be listed.
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const auto maker = side_files::makerOf(entry->d_name, fileName);
        if (maker && !isRunning(*maker)) ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);
}

}  // namespace mirunea::file_system
