#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "core/script/script_text.h"

namespace mirunea {

// Reads a whole script file for the editor. EFOpenError when the file cannot be opened or is not an
// ordinary file (a folder, a device, a file under /proc that is made up as it is read); EInvalidOperation
// for a file larger than maximumSize (the editor's capacity), before it is read; Exception when the
// file changes size or fails while being read, rather than giving half of it.
LoadedScript loadScript(const std::filesystem::path& path, std::size_t maximumSize);

// Saves editor text as a script file; pass the file's LoadedScript when the text came from it, so
// unchanged text is written back byte for byte and edited text keeps the file's byte forms. Returns
// what the file now holds, to pass to the next save.
// The file keeps its other names, owner, mode and attributes, and a symbolic link to it stays a link.
// Exception when the text cannot be saved (before anything is written), EFCreateError when the file
// cannot be created or is read-only, EWriteError when writing fails: the old content is then still in
// the file, or the message says where it was kept.
LoadedScript saveScript(const std::filesystem::path& path, std::string_view text,
                        const LoadedScript* loaded = nullptr);

}  // namespace mirunea
