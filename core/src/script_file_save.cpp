#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <random>

#include "file_descriptor.h"
#include "mirunea/exceptions.h"
#include "mirunea/script_file.h"

namespace mirunea {

namespace fs = std::filesystem;

namespace {

EFCreateError cannotCreate(const fs::path& path) {
    return EFCreateError("ファイル " + fs::absolute(path).string() + " を作成できません");
}

EWriteError writeFailed() {
    return EWriteError("ストリームへの書き込みエラー");
}

// A symbolic link is written through: the file it points to gets the new bytes and the link stays a link.
// The temporary file is made beside that file, so the final rename stays within its folder.
fs::path fileToReplace(const fs::path& path) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? fs::path(real.get()) : path;  // no such file yet: it is created under the given name
}

// An existing file may be replaced only if it is a regular file we may write. Its write bits are checked
// too, because root may write any file: a file marked read-only stays unchanged for everyone.
bool mayReplace(const fs::path& target, const struct stat& status) {
    return S_ISREG(status.st_mode) && (status.st_mode & 0222) != 0 && ::access(target.c_str(), W_OK) == 0;
}

// Opens a new file with a random name beside the target; -1 when none could be created.
int createBeside(const fs::path& target, mode_t mode, fs::path& created) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        created = target;
        created += '.';
        created += std::to_string(random());
        created += ".tmp";
        const int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// A new file in the target's folder, removed again unless it has been renamed onto the target.
class TemporaryFile {
public:
    TemporaryFile(const fs::path& target, mode_t mode) : fd_(createBeside(target, mode, path_)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (created_ && !renamed_) ::unlink(path_.c_str());
    }

    bool created() const { return created_; }
    int fd() const { return fd_.get(); }
    int close() { return fd_.close(); }
    bool renameOnto(const fs::path& target) {
        renamed_ = ::rename(path_.c_str(), target.c_str()) == 0;
        return renamed_;
    }

private:
    fs::path path_;
    FileDescriptor fd_;
    bool created_ = fd_.isOpen();
    bool renamed_ = false;
};

bool writeAll(const FileWriter& writer, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const std::ptrdiff_t written = writer.write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::ptrdiff_t FileWriter::write(int fd, const char* data, std::size_t size) const {
    return ::write(fd, data, size);
}

int FileWriter::sync(int fd) const {
    return ::fsync(fd);
}

LoadedScript saveScript(const fs::path& path, std::string_view text, const LoadedScript* loaded,
                        const FileWriter& writer) {
    LoadedScript saved = scriptToSave(text, loaded);

    const fs::path target = fileToReplace(path);
    struct stat existing;
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists ? !mayReplace(target, existing) : errno != ENOENT) throw cannotCreate(path);
    const mode_t mode = exists ? existing.st_mode & 07777 : 0666;

    TemporaryFile temporary(target, mode);
    // Creation applied the umask; an existing file's mode is kept exactly.
    if (!temporary.created() || (exists && ::fchmod(temporary.fd(), mode) != 0)) throw cannotCreate(path);
    if (!writeAll(writer, temporary.fd(), saved.bytes) || writer.sync(temporary.fd()) != 0 ||
        temporary.close() != 0) {
        throw writeFailed();
    }
    if (!temporary.renameOnto(target)) throw cannotCreate(path);
    return saved;
}

}  // namespace mirunea
