/*
 * Turns the editor's UTF-8 text into cp932 bytes in one pass that handles line breaks, ASCII runs
 * and other characters separately. A character with several byte forms takes the one remembered
 * from the loaded file, or else the table's. Text with no cp932 form ends in an Exception naming
 * its line, so no partial result is returned.
 */
#include <cstdio>

#include "cp932_encode_table.h"
#include "mirunea/cp932_codec.h"
#include "mirunea/exceptions.h"
#include "utf8.h"

namespace mirunea {

namespace {

std::string unencodableCharacterMessage(std::size_t line, char32_t codePoint) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codePoint));
    std::string character;
    utf8::append(character, codePoint);
    return std::to_string(line) + " 行目の文字 " + hex + "（" + character + "）はシフトJISで保存できません";
}

std::string invalidUtf8Message(std::size_t line, unsigned char byte) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    return std::to_string(line) + " 行目のバイト " + hex +
           " は文字になっていないため、シフトJISで保存できません";
}

// A form above 0xFF is two bytes, lead first: 0x8260 is written as 0x82 0x60.
void appendForm(std::string& out, std::uint16_t form) {
    if (form > 0xFF) out += static_cast<char>(form >> 8);
    out += static_cast<char>(form & 0xFF);
}

std::uint16_t formFor(char32_t codePoint, const ByteForms& forms) {
    const auto& table = cp932::encodeTable();
    // Must precede the lookups, since the code point indexes the table's arrays.
    if (codePoint > 0xFFFF) return cp932::noForm;
    if (table.hasSeveralForms[codePoint] && !forms.firstSeen.empty()) {
        const auto seen = forms.firstSeen.find(codePoint);
        if (seen != forms.firstSeen.end()) return seen->second;
    }
    return table.formOf[codePoint];
}

}  // namespace

std::string encodeCp932(std::string_view text, const ByteForms& forms) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    std::size_t line = 1;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '\n') {
            out += "\r\n";
            ++line;
            ++at;
            continue;
        }
        if (byte < 0x80) {
            // A CR not followed by LF in the file is kept as CR in the text, and is copied here
            // unchanged.
            const std::size_t runStart = at;
            while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80 && text[at] != '\n') ++at;
            out.append(text, runStart, at - runStart);
            continue;
        }
        const utf8::Character character = utf8::read(text, at);
        // A length of 0 would leave the position where it is, so the loop could not go on.
        if (character.length == 0) throw Exception(invalidUtf8Message(line, byte));
        const char32_t codePoint = character.codePoint;
        // Escapes give back the raw byte they stand for: U+F0082 becomes 0x82.
        if (codePoint >= firstEscapeCodePoint && codePoint <= firstEscapeCodePoint + 0xFF) {
            out += static_cast<char>(codePoint - firstEscapeCodePoint);
        } else {
            const std::uint16_t form = formFor(codePoint, forms);
            if (form == cp932::noForm) throw Exception(unencodableCharacterMessage(line, codePoint));
            appendForm(out, form);
        }
        at += character.length;
    }
    return out;
}

}  // namespace mirunea
