#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "mirunea/script_text.h"

namespace mirunea {

// Reads a whole script file for the editor. Only a regular file is read; anything else, or a file that
// cannot be opened, throws EFOpenError. A file larger than maximumSize (the editor's capacity) throws
// EInvalidOperation before it is read. A file that changes size or fails while being read throws
// Exception rather than giving half of it.
LoadedScript loadScript(const std::filesystem::path& path, std::size_t maximumSize);

// The two calls through which saved bytes reach the disk; tests replace them to act like a full disk.
class FileWriter {
public:
    virtual ~FileWriter() = default;
    // Like write(2): the number of bytes written, or -1 with errno set.
    virtual std::ptrdiff_t write(int fd, const char* data, std::size_t size) const;
    // Like fsync(2).
    virtual int sync(int fd) const;
};

// Saves editor text as a script file; pass the file's LoadedScript when the text came from it, so an
// unchanged text is written back byte for byte and edited text keeps the file's byte forms. Returns
// what the file now holds, to pass to the next save.
// The file is replaced in one step or not at all: Exception when the text cannot be saved (before
// anything is written), EFCreateError when the file cannot be created or is read-only, EWriteError
// when writing fails.
LoadedScript saveScript(const std::filesystem::path& path, std::string_view text,
                        const LoadedScript* loaded = nullptr, const FileWriter& writer = FileWriter{});

}  // namespace mirunea
