#pragma once

#include <filesystem>
#include <string>

#include "core/file_system/file_handle_win32.h"
#include "core/script_file/side_file_names.h"

namespace mirunea::file_system {

// A file this save makes beside another (or in a spare folder), removed again unless it is kept.
class SideFile {
public:
    // Shared with nobody while it is open; it takes the folder's inherited access control list.
    SideFile(const std::filesystem::path& folder, const std::wstring& fileName, side_files::Kind kind);
    SideFile(const SideFile&) = delete;
    SideFile& operator=(const SideFile&) = delete;
    ~SideFile() { remove(); }

    bool created() const { return handle_.isOpen(); }
    HANDLE handle() const { return handle_.get(); }
    const std::filesystem::path& path() const { return path_; }
    bool close() { return handle_.close(); }
    void keep() { kept_ = true; }
    void remove();

private:
    std::filesystem::path path_;
    FileHandle handle_{INVALID_HANDLE_VALUE};
    bool kept_ = false;
};

// A side file name in `folder` that nothing uses yet, for a file that another call will make there.
std::filesystem::path unusedSideName(const std::filesystem::path& folder, const std::wstring& fileName,
                                     side_files::Kind kind);

// Removes the new copies of the file `fileName` in `folder` that a save left behind when it was killed;
// copies of old content stay, as a message may have named them.
void removeLeftovers(const std::filesystem::path& folder, const std::wstring& fileName);

}  // namespace mirunea::file_system
