#include <windows.h>

#include "core/file_system/file_handle_win32.h"
#include "core/file_system/file_system.h"
#include "core/file_system/system_path_win32.h"
#include "core/script_file/file_sizes.h"

namespace mirunea::file_system {

namespace {

// A file on a disk, not a folder, a console, a pipe or a volume (those have no file size).
bool isOrdinaryFile(HANDLE file, LARGE_INTEGER& size) {
    BY_HANDLE_FILE_INFORMATION information;
    return ::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &information) &&
           (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && ::GetFileSizeEx(file, &size);
}

// Nobody writes the file while it is open here, so it keeps the size it had when it was opened.
WholeFile readExactly(HANDLE file, std::size_t size) {
    WholeFile whole{ReadResult::Read, std::string(size, '\0')};
    for (std::size_t filled = 0; filled < size;) {
        DWORD got = 0;
        if (!::ReadFile(file, whole.bytes.data() + filled, file_sizes::chunkOf(size - filled), &got,
                        nullptr)) {
            return {ReadResult::ReadFailed, {}};
        }
        if (got == 0) return {ReadResult::ChangedWhileReading, {}};
        filled += got;
    }
    return whole;
}

}  // namespace

WholeFile readWholeFile(const std::filesystem::path& path, std::size_t maximumSize) {
    // Others may read the file while it is open, but not write it. Backup semantics let a folder be
    // opened, so that it is refused as not an ordinary file rather than as one that cannot be opened.
    const FileHandle file(::CreateFileW(systemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN,
                                        nullptr));
    if (!file.isOpen()) return {ReadResult::CannotOpen, {}};
    LARGE_INTEGER size;
    if (!isOrdinaryFile(file.get(), size)) return {ReadResult::NotOrdinaryFile, {}};
    if (static_cast<unsigned long long>(size.QuadPart) > maximumSize) return {ReadResult::TooLarge, {}};
    return readExactly(file.get(), static_cast<std::size_t>(size.QuadPart));
}

}  // namespace mirunea::file_system
