#include "mirunea/script_text.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "cp932_tables.h"
#include "mirunea/exceptions.h"
#include "mirunea/line_breaks.h"
#include "utf8.h"

namespace mirunea {

namespace {

std::size_t lineOfOffset(std::string_view text, std::size_t offset) {
    return 1 +
           static_cast<std::size_t>(std::count(text.begin(), text.begin() + std::ptrdiff_t(offset), '\n'));
}

std::string hexByte(unsigned char byte) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    return hex;
}

std::size_t characterStart(std::string_view text, std::size_t offset) {
    while (offset > 0 && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) --offset;
    return offset;
}

std::size_t previousCharacterStart(std::string_view text, std::size_t offset) {
    return offset == 0 ? std::string_view::npos : characterStart(text, offset - 1);
}

// The lead byte an escaped, stray lead byte at `at` stands for; nothing for anything else.
std::optional<unsigned char> strayLeadByteAt(std::string_view text, std::size_t at) {
    if (at >= text.size()) return std::nullopt;
    const char32_t codePoint = utf8::read(text, at).codePoint;
    if (codePoint < firstEscapeCodePoint || codePoint > firstEscapeCodePoint + 0xFF) return std::nullopt;
    const auto byte = static_cast<unsigned char>(codePoint - firstEscapeCodePoint);
    if (!cp932::isLeadByte(byte)) return std::nullopt;
    return byte;
}

// Why the text at `at` would load back as something else. Nearly always a stray lead byte (left by a
// cut-off file or a broken character) that the next character or line break would complete.
std::string cannotLoadBackMessage(std::string_view text, std::size_t at) {
    const std::string line = std::to_string(lineOfOffset(text, at)) + " 行目";
    std::size_t stray = at;
    if (!strayLeadByteAt(text, stray)) stray = previousCharacterStart(text, at);
    if (const auto lead = strayLeadByteAt(text, stray)) {
        const std::size_t next = stray + utf8::read(text, stray).length;
        if (next < text.size() && text[next] == '\n') {
            return line + "の末尾のバイト " + hexByte(*lead) +
                   " は次の改行と組になり、読み込み時に別の文字に変わるため、保存できません。このバイトを削除"
                   "すると"
                   "保存できます";
        }
        const std::size_t nextLength = next < text.size() ? utf8::read(text, next).length : 0;
        return line + "のバイト " + hexByte(*lead) + " は続く文字「" +
               std::string(text.substr(next, nextLength)) +
               "」と組になり、読み込み時に別の文字に変わるため、保存できません。このバイトを削除すると保存で"
               "きます";
    }
    const char32_t codePoint = utf8::read(text, at).codePoint;
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codePoint));
    const std::string shown =
        codePoint < 0x20 ? "" : "（" + std::string(text.substr(at, utf8::read(text, at).length)) + "）";
    return line + "の文字 " + hex + shown +
           " はシフトJISで保存すると読み込み時に別の文字に変わるため、保存できません";
}

// Editing can put a character after an escaped byte so that the two bytes make another character
// (an escaped 0x82 followed by "`" is saved as 0x82 0x60, which is "Ａ"); saving that would change the text.
LoadedScript requireLoadsBackAs(std::string bytes, std::string_view text) {
    LoadedScript reloaded = scriptFromFileBytes(std::move(bytes));
    if (reloaded.text == text) return reloaded;
    const auto difference = std::ranges::mismatch(reloaded.text, text);
    const auto offset = static_cast<std::size_t>(difference.in2 - text.begin());
    throw Exception(cannotLoadBackMessage(text, characterStart(text, std::min(offset, text.size() - 1))));
}

// The text offset of each line start and of the end, with the byte offset in the file where it is.
struct Boundaries {
    std::vector<std::size_t> text;
    std::vector<std::size_t> bytes;
};

Boundaries boundariesOf(const LoadedScript& loaded) {
    Boundaries boundaries{{0}, {0}};
    decodeCp932(loaded.bytes, &boundaries.bytes);
    for (std::size_t at = 0; (at = loaded.text.find('\n', at)) != std::string::npos;) {
        boundaries.text.push_back(++at);
    }
    boundaries.text.push_back(loaded.text.size());
    boundaries.bytes.push_back(loaded.bytes.size());
    return boundaries;
}

// Edited text keeps the loaded bytes of its unchanged beginning and end, so a character the file wrote
// in two forms keeps both wherever the user did not edit; only the changed lines between are encoded.
std::string encodeEdited(std::string_view text, const LoadedScript& loaded) {
    const std::string_view old = loaded.text;
    const Boundaries boundaries = boundariesOf(loaded);
    const auto firstDifference = static_cast<std::size_t>(std::ranges::mismatch(old, text).in1 - old.begin());
    // The last line start (or the end) at or before the first difference.
    const std::size_t kept =
        static_cast<std::size_t>(std::ranges::upper_bound(boundaries.text, firstDifference) -
                                 boundaries.text.begin()) -
        1;
    const std::size_t prefix = boundaries.text[kept];

    const std::size_t mostSuffix = std::min(old.size(), text.size()) - prefix;
    const auto sameEnd =
        std::mismatch(old.rbegin(), old.rbegin() + std::ptrdiff_t(mostSuffix), text.rbegin());
    const std::size_t suffixStart = old.size() - static_cast<std::size_t>(sameEnd.first - old.rbegin());
    // The first line start (or the end) at or after where the unchanged end begins.
    const std::size_t keptEnd = static_cast<std::size_t>(
        std::ranges::lower_bound(boundaries.text, suffixStart) - boundaries.text.begin());
    const std::size_t suffix = old.size() - boundaries.text[keptEnd];

    std::string bytes = loaded.bytes.substr(0, boundaries.bytes[kept]);
    bytes += encodeCp932(text.substr(prefix, text.size() - suffix - prefix), loaded.forms);
    bytes.append(loaded.bytes, boundaries.bytes[keptEnd]);
    return bytes;
}

}  // namespace

LoadedScript scriptFromFileBytes(std::string fileBytes) {
    LoadedScript script;
    if (const auto nul = fileBytes.find('\0'); nul != std::string::npos) {
        script.nulOffset = nul;
        fileBytes.resize(nul);
    }
    if (auto normalised = normalisedLineBreaks(fileBytes)) fileBytes = std::move(*normalised);
    DecodedText decoded = decodeCp932(fileBytes);
    script.text = std::move(decoded.text);
    script.forms = std::move(decoded.forms);
    script.bytes = std::move(fileBytes);
    return script;
}

LoadedScript scriptToSave(std::string_view text, const LoadedScript* loaded) {
    if (!loaded) return requireLoadsBackAs(encodeCp932(text), text);
    if (text == loaded->text) {
        LoadedScript unchanged = *loaded;
        unchanged.nulOffset.reset();
        return unchanged;
    }
    return requireLoadsBackAs(encodeEdited(text, *loaded), text);
}

}  // namespace mirunea
