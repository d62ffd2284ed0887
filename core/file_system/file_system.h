#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// The operating system's side of script files: reading a file whole and replacing its content without
// losing what the user had. Results are plain values; script_file.cpp turns them into messages.
namespace mirunea::file_system {

enum class ReadResult { Read, CannotOpen, NotOrdinaryFile, TooLarge, ChangedWhileReading, ReadFailed };

struct WholeFile {
    ReadResult result;
    std::string bytes;
};

// The whole file, when it is an ordinary file of at most maximumSize bytes.
WholeFile readWholeFile(const std::filesystem::path& path, std::size_t maximumSize);

enum class ReplaceResult {
    Replaced,
    CannotCreate,  // no file may be created or written under that name; nothing was changed
    NoRoom,        // neither a new copy nor a copy of the old content fits; nothing was changed
    WriteFailed,   // writing failed; the old content is in the file again, or at oldContentKeptAt
};

struct Replacement {
    ReplaceResult result;
    std::filesystem::path oldContentKeptAt;  // empty unless a failed write left the old content only there
};

// Gives the file at `path` (following symbolic links, on POSIX also to a file that does not exist yet)
// exactly `bytes`, keeping its links, owner, group, mode and extended attributes; on Windows its other
// names, creation time, attributes, access control list and streams.
Replacement replaceContent(const std::filesystem::path& path, std::string_view bytes);

}  // namespace mirunea::file_system
