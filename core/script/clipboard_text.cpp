#include "core/script/clipboard_text.h"

#include "core/codec/utf16.h"
#include "core/codec/utf8.h"
#include "core/script/line_breaks.h"

namespace mirunea {

namespace {

template <typename Unit>
std::optional<std::size_t> nulBeforeText(std::basic_string_view<Unit> data) {
    const std::size_t nul = data.find(Unit(0));
    if (nul == data.npos || data.find_first_not_of(Unit(0), nul) == data.npos) return std::nullopt;
    return nul;
}

// The position of the character that follows `before`; a line break counts as one character, however
// the text wrote it.
std::size_t positionAfter(std::string_view before) {
    return utf8::characterCount(withEditorLineBreaks(before)) + 1;
}

}  // namespace

std::optional<std::size_t> nulCuttingText(std::string_view utf8Data) {
    const auto nul = nulBeforeText(utf8Data);
    if (!nul) return std::nullopt;
    return positionAfter(utf8Data.substr(0, *nul));
}

std::optional<std::size_t> nulCuttingText(std::u16string_view utf16Data) {
    const auto nul = nulBeforeText(utf16Data);
    if (!nul) return std::nullopt;
    return positionAfter(utf16::toUtf8(utf16Data.substr(0, *nul)));
}

}  // namespace mirunea
