#include "core/script/script_text.h"

#include <algorithm>
#include <cstdio>

#include "core/codec/character_names.h"
#include "core/codec/cp932_encode_table.h"
#include "core/codec/cp932_tables.h"
#include "core/codec/utf8.h"
#include "core/errors/exceptions.h"
#include "core/script/line_breaks.h"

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
    while (offset > 0 && utf8::isContinuationByte(text[offset])) --offset;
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
    return line + "の文字 " + characterDescription(utf8::read(text, at).codePoint) +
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

// How many bytes of the file the loaded text came from: decoding made each escape, each ASCII and each
// half-width katakana character of one byte, each line break of CR LF and every other character of two.
std::size_t fileBytesOf(std::string_view loadedText) {
    const auto& encodeTable = cp932::encodeTable();
    std::size_t bytes = 0;
    for (std::size_t at = 0; at < loadedText.size();) {
        const auto lead = static_cast<unsigned char>(loadedText[at]);
        if (lead < 0x80) {
            bytes += lead == '\n' ? 2 : 1;
            ++at;
            continue;
        }
        const utf8::Character character = utf8::read(loadedText, at);
        const char32_t codePoint = character.codePoint;
        const bool isEscape = codePoint >= firstEscapeCodePoint && codePoint <= firstEscapeCodePoint + 0xFF;
        bytes += isEscape || (codePoint <= 0xFFFF && encodeTable.formOf[codePoint] <= 0xFF) ? 1 : 2;
        at += character.length;
    }
    return bytes;
}

// Edited text keeps the loaded bytes of its unchanged beginning and end, so a character the file wrote
// in two forms keeps both wherever the user did not edit; only the changed middle is encoded.
std::string encodeEdited(std::string_view text, const LoadedScript& loaded) {
    const std::string_view old = loaded.text;
    std::size_t prefix = static_cast<std::size_t>(std::ranges::mismatch(old, text).in1 - old.begin());
    while (prefix > 0 && prefix < old.size() && utf8::isContinuationByte(old[prefix])) --prefix;

    const std::size_t mostSuffix = std::min(old.size(), text.size()) - prefix;
    const auto sameEnd =
        std::mismatch(old.rbegin(), old.rbegin() + std::ptrdiff_t(mostSuffix), text.rbegin());
    std::size_t suffixStart = old.size() - static_cast<std::size_t>(sameEnd.first - old.rbegin());
    while (suffixStart < old.size() && utf8::isContinuationByte(old[suffixStart])) ++suffixStart;
    const std::size_t suffix = old.size() - suffixStart;

    std::string bytes = loaded.bytes.substr(0, fileBytesOf(old.substr(0, prefix)));
    bytes += encodeCp932(text.substr(prefix, text.size() - suffix - prefix), loaded.forms);
    bytes.append(loaded.bytes, loaded.bytes.size() - fileBytesOf(old.substr(suffixStart)));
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
    try {
        return requireLoadsBackAs(encodeEdited(text, *loaded), text);
    } catch (const Exception&) {
        // A kept byte form next to the edit can pair with it differently; encoding all of the text in
        // one form per character still saves it when that loads back.
        return requireLoadsBackAs(encodeCp932(text, loaded->forms), text);
    }
}

}  // namespace mirunea
