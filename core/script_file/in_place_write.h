#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_system/file_system.h"

// Writing a file's new content into the file itself, for a file that cannot be replaced by a new one:
// the decisions here, the system calls in each system's file layer.
namespace mirunea::file_system {

// A file open for a write in place, and the copies of its old content, as one system does them.
class InPlaceFile {
public:
    virtual ~InPlaceFile() = default;

    // The file's whole content; nothing when it cannot be read or memory cannot hold it.
    virtual std::optional<std::string> readAll() = 0;
    // Gives the file exactly these bytes and waits until they are on the disk.
    virtual bool writeWhole(std::string_view bytes) = 0;

    // The folder that holds the file.
    virtual std::filesystem::path folder() const = 0;
    // Bytes free for this user in that folder; nothing when the system cannot tell.
    virtual std::optional<std::uint64_t> freeSpaceBeside() = 0;
    // Folders, on other disks as a rule, that may take a copy, in the order to try them.
    virtual std::vector<std::filesystem::path> spareFolders() = 0;
    // A new file in `folder` named as a copy of this file's old content, holding `bytes` on the disk; its
    // path, or nothing (and no file) when it could not be made whole.
    virtual std::optional<std::filesystem::path> makeCopy(const std::filesystem::path& folder,
                                                          std::string_view bytes) = 0;
    // Removes the copy made last.
    virtual void removeCopy() = 0;
};

// Opens the file at `path` (following links) for a write in place; on Windows shared with nobody.
// Nothing when it cannot be opened for writing or is not an ordinary file. One per system.
std::unique_ptr<InPlaceFile> openInPlace(const std::filesystem::path& path);

// Whether the file's folder takes a copy of the old content as well as the new content. Added in 64
// bits: two sizes of a 32-bit system may not add up in 32. A system that cannot tell is trusted to.
bool roomBeside(std::optional<std::uint64_t> freeSpace, std::uint64_t oldSize, std::uint64_t newSize);

// Gives the file `bytes`, keeping a copy of the old content until they are on the disk: beside the file
// when there is room for both, else in a spare folder first. A failed write is undone from memory; only
// when that fails too does the copy stay, and the result names it.
Replacement writeInPlace(InPlaceFile& file, std::string_view bytes);

}  // namespace mirunea::file_system
