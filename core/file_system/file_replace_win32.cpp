#include <windows.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/file_system/file_handle_win32.h"
#include "core/file_system/file_system.h"
#include "core/file_system/side_files_win32.h"
#include "core/file_system/system_path_win32.h"
#include "core/script_file/file_sizes.h"
#include "core/script_file/in_place_write.h"

namespace mirunea::file_system {

namespace fs = std::filesystem;

namespace {

// The file a save replaces and what is known of it before.
struct Target {
    fs::path path;
    BY_HANDLE_FILE_INFORMATION information;

    fs::path folder() const { return path.parent_path(); }
    std::wstring name() const { return path.filename().wstring(); }
};

enum class Found { Nothing, Target, Refused };

// The path the system knows the open file by, with links and junctions followed, so that a save through
// a link replaces the file it names and leaves the link. Some network file systems cannot tell.
std::optional<fs::path> finalPathOf(HANDLE file) {
    std::wstring finalPath(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(
            file, finalPath.data(), static_cast<DWORD>(finalPath.size()), FILE_NAME_NORMALIZED);
        if (length == 0) return std::nullopt;
        const bool fitted = length < finalPath.size();
        finalPath.resize(length);
        if (fitted) return fs::path(finalPath);
    }
}

// What is at `path`: nothing yet, a file this save may replace, or something it must leave alone (a
// folder, a device such as CON or NUL, a read-only file, a missing folder on the way).
Found findTarget(const fs::path& path, Target& target) {
    // Asking only for the attributes neither disturbs nor is disturbed by others who have it open.
    const FileHandle file(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.isOpen()) return ::GetLastError() == ERROR_FILE_NOT_FOUND ? Found::Nothing : Found::Refused;
    BY_HANDLE_FILE_INFORMATION information;
    if (::GetFileType(file.get()) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(file.get(), &information) ||
        (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        return Found::Refused;
    }
    target = {finalPathOf(file.get()).value_or(path), information};
    return Found::Target;
}

// Opened for writing and shared with nobody: fails while another program has the file open.
FileHandle openExclusively(const fs::path& path) {
    return FileHandle(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool seekToStart(HANDLE file) {
    return ::SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_BEGIN) != 0;
}

bool writeAll(HANDLE file, std::string_view bytes) {
    if (!seekToStart(file)) return false;
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), file_sizes::chunkOf(bytes.size()), &written, nullptr) ||
            written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

std::optional<std::string> readAll(HANDLE file) {
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file, &size) || !seekToStart(file)) return std::nullopt;
    const auto sizeInMemory = file_sizes::inMemory(static_cast<std::uint64_t>(size.QuadPart));
    if (!sizeInMemory) return std::nullopt;
    std::string bytes(*sizeInMemory, '\0');
    for (std::size_t filled = 0; filled < bytes.size();) {
        DWORD got = 0;
        if (!::ReadFile(file, bytes.data() + filled, file_sizes::chunkOf(bytes.size() - filled), &got,
                        nullptr) ||
            got == 0) {
            return std::nullopt;
        }
        filled += got;
    }
    return bytes;
}

// Gives the file exactly these bytes and waits until they are on the disk.
bool writeWhole(HANDLE file, std::string_view bytes) {
    return writeAll(file, bytes) && ::SetEndOfFile(file) && ::FlushFileBuffers(file);
}

// The new file takes the old one's creation time and attributes itself, whatever ReplaceFileW carries over.
bool takeOverTimeAndAttributes(HANDLE file, const BY_HANDLE_FILE_INFORMATION& old) {
    constexpr DWORD settable = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                               FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    FILE_BASIC_INFO basic{};  // times left at 0 stay as they are
    basic.CreationTime.LowPart = old.ftCreationTime.dwLowDateTime;
    basic.CreationTime.HighPart = static_cast<LONG>(old.ftCreationTime.dwHighDateTime);
    basic.FileAttributes =
        (old.dwFileAttributes & settable) != 0 ? old.dwFileAttributes & settable : FILE_ATTRIBUTE_NORMAL;
    return ::SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic) != 0;
}

// The careful way that loses nothing: a complete new file that ReplaceFileW puts in the old one's place,
// giving it the old one's access control list and streams. Not for a file with other names, which would
// go on holding the old content. Nothing when it was not done and nothing changed; the old content is
// moved aside first, as ReplaceFileW without a backup name can fail half-way with no file left under
// the name.
std::optional<Replacement> replaceBySwap(const Target& target, std::string_view bytes) {
    if (target.information.nNumberOfLinks != 1) return std::nullopt;
    SideFile fresh(target.folder(), target.name(), side_files::Kind::NewContent);
    if (!fresh.created() || !writeWhole(fresh.handle(), bytes) ||
        !takeOverTimeAndAttributes(fresh.handle(), target.information) || !fresh.close()) {
        return std::nullopt;
    }
    const fs::path old = unusedSideName(target.folder(), target.name(), side_files::Kind::OldContent);
    if (::ReplaceFileW(target.path.c_str(), fresh.path().c_str(), old.c_str(), 0, nullptr, nullptr)) {
        fresh.keep();
        ::DeleteFileW(old.c_str());
        return Replacement{ReplaceResult::Replaced, {}};
    }
    // Here the old file was moved aside but the new one could not take its name.
    if (::GetLastError() == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 &&
        !::MoveFileExW(old.c_str(), target.path.c_str(), MOVEFILE_WRITE_THROUGH)) {
        return Replacement{ReplaceResult::WriteFailed, old};
    }
    return std::nullopt;
}

// The file, open and shared with nobody, for a write in place.
class Win32InPlaceFile final : public InPlaceFile {
public:
    Win32InPlaceFile(const Target& target, FileHandle file)
        : folder_(target.folder()), name_(target.name()), file_(std::move(file)) {}

    std::optional<std::string> readAll() override { return file_system::readAll(file_.get()); }

    bool writeWhole(std::string_view bytes) override { return file_system::writeWhole(file_.get(), bytes); }

    fs::path folder() const override { return folder_; }

    std::optional<std::uint64_t> freeSpaceBeside() override {
        ULARGE_INTEGER available;
        if (!::GetDiskFreeSpaceExW(folder_.c_str(), &available, nullptr, nullptr)) return std::nullopt;
        return available.QuadPart;
    }

    std::vector<fs::path> spareFolders() override {
        std::error_code noTemporaryFolder;
        const fs::path temporaryFolder = fs::temp_directory_path(noTemporaryFolder);
        if (noTemporaryFolder) return {};
        return {systemPath(temporaryFolder)};
    }

    std::optional<fs::path> makeCopy(const fs::path& folder, std::string_view bytes) override {
        SideFile copy(folder, name_, side_files::Kind::OldContent);
        if (!copy.created() || !file_system::writeWhole(copy.handle(), bytes) || !copy.close()) {
            return std::nullopt;
        }
        copy.keep();
        copy_ = copy.path();
        return copy_;
    }

    void removeCopy() override { ::DeleteFileW(copy_.c_str()); }

private:
    fs::path folder_;
    std::wstring name_;
    FileHandle file_;
    fs::path copy_;
};

// A new file appears whole under its name or not at all. An existing name is not replaced here: what
// appeared meanwhile (another program's file, a link to nowhere) is left as it is.
Replacement createNew(const fs::path& path, std::string_view bytes) {
    SideFile fresh(path.parent_path(), path.filename().wstring(), side_files::Kind::NewContent);
    if (!fresh.created()) return {ReplaceResult::CannotCreate, {}};
    if (!writeWhole(fresh.handle(), bytes) || !fresh.close()) return {ReplaceResult::WriteFailed, {}};
    if (!::MoveFileExW(fresh.path().c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) {
        return {ReplaceResult::CannotCreate, {}};
    }
    fresh.keep();
    return {ReplaceResult::Replaced, {}};
}

}  // namespace

std::unique_ptr<InPlaceFile> openInPlace(const fs::path& path) {
    Target target;
    if (findTarget(systemPath(path), target) != Found::Target) return nullptr;
    FileHandle file = openExclusively(target.path);
    if (!file.isOpen()) return nullptr;
    return std::make_unique<Win32InPlaceFile>(target, std::move(file));
}

Replacement replaceContent(const fs::path& path, std::string_view bytes) {
    if (!path.has_filename()) return {ReplaceResult::CannotCreate, {}};
    const fs::path pathForSystem = systemPath(path);
    Target target;
    switch (findTarget(pathForSystem, target)) {
        case Found::Nothing:
            return createNew(pathForSystem, bytes);
        case Found::Refused:
            return {ReplaceResult::CannotCreate, {}};
        case Found::Target:
            break;
    }
    // Whoever has the file open, to read it or to write it, keeps it as it is.
    if (!openExclusively(target.path).isOpen()) return {ReplaceResult::CannotCreate, {}};
    std::optional<Replacement> replacement = replaceBySwap(target, bytes);
    if (!replacement) {
        // For a file the careful swap cannot replace: the new content goes into the file itself, which
        // nobody else may open meanwhile.
        FileHandle file = openExclusively(target.path);
        if (!file.isOpen()) return {ReplaceResult::CannotCreate, {}};
        Win32InPlaceFile inPlace(target, std::move(file));
        replacement = writeInPlace(inPlace, bytes);
    }
    if (replacement->result == ReplaceResult::Replaced) removeLeftovers(target.folder(), target.name());
    return *replacement;
}

}  // namespace mirunea::file_system
