/*
 * Overwrites a file through the InPlaceFile interface, with its old content held in memory and,
 * unless empty, in a copy on disk. writeInPlace reads first, then has keepCopy place the copy, and
 * only then touches the file; if that write fails, it writes the old bytes back.
 */
#include "core/script_file/in_place_write.h"

namespace mirunea::file_system {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> keepCopy(InPlaceFile& file, std::string_view old, std::size_t newSize) {
    std::vector<fs::path> folders = file.spareFolders();
    if (roomBeside(file.freeSpaceBeside(), old.size(), newSize)) {
        folders.insert(folders.begin(), file.folder());
    } else {
        // The file's own folder is still tried, but after every spare one.
        folders.push_back(file.folder());
    }
    for (const fs::path& folder : folders) {
        if (auto copy = file.makeCopy(folder, old)) return copy;
    }
    return std::nullopt;
}

}  // namespace

bool roomBeside(std::optional<std::uint64_t> freeSpace, std::uint64_t oldSize, std::uint64_t newSize) {
    return !freeSpace || *freeSpace > oldSize + newSize;
}

Replacement writeInPlace(InPlaceFile& file, std::string_view bytes) {
    const auto old = file.readAll();
    if (!old) return {ReplaceResult::CannotCreate, {}};
    std::optional<fs::path> copy;
    // An empty file has nothing to lose, so it gets no copy and cannot end in NoRoom.
    if (!old->empty()) {
        copy = keepCopy(file, *old, bytes.size());
        if (!copy) return {ReplaceResult::NoRoom, {}};
    }
    if (file.writeWhole(bytes)) {
        if (copy) file.removeCopy();
        return {ReplaceResult::Replaced, {}};
    }
    if (file.writeWhole(*old)) {
        if (copy) file.removeCopy();
        return {ReplaceResult::WriteFailed, {}};
    }
    return {ReplaceResult::WriteFailed, copy.value_or(fs::path())};
}

}  // namespace mirunea::file_system
