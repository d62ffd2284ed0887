/*
 * Creates side files under random names that carry this process's id, and deletes them unless they
 * are kept. The id lets a later save in the same folder tell what an ended process left from what
 * a running one may still need. SideFile claims its name by creating the file, while
 * unusedSideName only looks for a free one.
 */
#include "core/file_system/side_files_win32.h"

#include <random>

namespace mirunea::file_system {

namespace fs = std::filesystem;

namespace {

bool isRunning(std::uint64_t process) {
    // This process's own id counts as not running, so leftovers carrying it are deleted too. The
    // cast below would cut a number above MAXDWORD down to some other process's id.
    if (process == ::GetCurrentProcessId() || process > MAXDWORD) return false;
    const HANDLE running =
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
    // A process of another user that this one may not look at is running all the same.
    if (running == nullptr) return ::GetLastError() == ERROR_ACCESS_DENIED;
    DWORD exitCode = 0;
    const bool stillActive = ::GetExitCodeProcess(running, &exitCode) && exitCode == STILL_ACTIVE;
    ::CloseHandle(running);
    return stillActive;
}

fs::path randomSideName(const fs::path& folder, const std::wstring& fileName, side_files::Kind kind) {
    static std::random_device random;
    return folder / side_files::nameFor(fileName, kind, ::GetCurrentProcessId(), random());
}

}  // namespace

SideFile::SideFile(const fs::path& folder, const std::wstring& fileName, side_files::Kind kind) {
    for (int attempt = 0; attempt < 100 && !handle_.isOpen(); ++attempt) {
        path_ = randomSideName(folder, fileName, kind);
        handle_ = FileHandle(::CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        // Another random name helps only when this one was taken.
        if (!handle_.isOpen() && ::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    // With an empty path remove() deletes nothing, so a file that someone else made stays.
    if (!handle_.isOpen()) path_.clear();
}

void SideFile::remove() {
    // The file was opened without sharing, so it has to be closed before DeleteFileW can succeed.
    if (handle_.isOpen()) handle_.close();
    if (!path_.empty() && !kept_) ::DeleteFileW(path_.c_str());
    path_.clear();
}

fs::path unusedSideName(const fs::path& folder, const std::wstring& fileName, side_files::Kind kind) {
    fs::path name = randomSideName(folder, fileName, kind);
    for (int attempt = 0; attempt < 100 && ::GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
         ++attempt) {
        name = randomSideName(folder, fileName, kind);
    }
    return name;
}

// Called after a save has made the file whole again, so what a killed save left is of no more use.
void removeLeftovers(const fs::path& folder, const std::wstring& fileName) {
    WIN32_FIND_DATAW entry;
    const fs::path pattern = folder / L"*";
    const HANDLE entries = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                              nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (entries == INVALID_HANDLE_VALUE) return;
    do {
        const auto maker = side_files::makerOf(entry.cFileName, fileName);
        if (maker && !isRunning(*maker)) ::DeleteFileW((folder / entry.cFileName).c_str());
    } while (::FindNextFileW(entries, &entry));
    ::FindClose(entries);
}

}  // namespace mirunea::file_system
