#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/codec/cp932_codec.h"

namespace mirunea {

// A script file as loaded into the editor, kept so that saving it can reproduce the file.
struct LoadedScript {
    std::string text;  // for the editor: UTF-8, one "\n" per line break
    ByteForms forms;
    std::string bytes;                     // the file up to its first NUL, line breaks made CR LF
    std::optional<std::size_t> nulOffset;  // the first NUL's byte offset; nothing from there was loaded
};

// What the editor shows for a file's bytes: those before the first NUL, line breaks normalised, decoded.
LoadedScript scriptFromFileBytes(std::string fileBytes);

// The file that saving editor text writes: its bytes, with the text and forms that loading it gives.
// Unchanged text keeps the loaded bytes; edited text is encoded in the loaded file's byte forms, if any.
// Throws Exception when a character cannot be saved or the bytes would not load back as this text.
LoadedScript scriptToSave(std::string_view text, const LoadedScript* loaded = nullptr);

}  // namespace mirunea
