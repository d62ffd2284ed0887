#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "file_descriptor.h"
#include "mirunea/exceptions.h"
#include "mirunea/script_file.h"

namespace mirunea {

namespace {

std::string cannotOpenMessage(const std::filesystem::path& path) {
    return "ファイル " + std::filesystem::absolute(path).string() + " は開けません";
}

// The whole file of the size fstat gave, or Exception when it is not that size any more or reading fails.
std::string readExactly(int fd, std::size_t size, const std::filesystem::path& path) {
    const std::string shownPath = std::filesystem::absolute(path).string();
    std::string bytes(size, '\0');
    std::size_t filled = 0;
    for (;;) {
        // One byte of room past the expected end shows a file that grew while it was read.
        char extra;
        char* into = filled < size ? bytes.data() + filled : &extra;
        const std::size_t wanted = filled < size ? size - filled : 1;
        const ssize_t got = ::read(fd, into, wanted);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw Exception("ファイル " + shownPath + " を読み込めません");
        if (got == 0 && filled == size) return bytes;
        if (got == 0 || filled == size) {
            throw Exception("ファイル " + shownPath + " は読み込み中に大きさが変わったため、読み込めません");
        }
        filled += static_cast<std::size_t>(got);
    }
}

}  // namespace

LoadedScript loadScript(const std::filesystem::path& path, std::size_t maximumSize) {
    // Non-blocking, so that opening a FIFO returns at once and is then refused as not a regular file.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat status;
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        throw EFOpenError(cannotOpenMessage(path));
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    if (size > maximumSize) throw EInvalidOperation("文字列の大きさが メモ の制限を越えました");
    return scriptFromFileBytes(readExactly(file.get(), size, path));
}

}  // namespace mirunea
