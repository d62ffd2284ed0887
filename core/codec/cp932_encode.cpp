#include <cstdio>
#include <cstring>

#include "core/codec/ascii_run.h"
#include "core/codec/cp932_codec.h"
#include "core/codec/cp932_encode_table.h"
#include "core/codec/output_buffer.h"
#include "core/codec/utf8.h"
#include "core/errors/exceptions.h"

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

std::uint16_t formFor(char32_t codePoint, const ByteForms& forms) {
    const auto& table = cp932::encodeTable();
    if (codePoint > 0xFFFF) return cp932::noForm;
    if (table.hasSeveralForms[codePoint] && !forms.firstSeen.empty()) {
        const auto seen = forms.firstSeen.find(codePoint);
        if (seen != forms.firstSeen.end()) return seen->second;
    }
    return table.formOf[codePoint];
}

}  // namespace

std::string encodeCp932(std::string_view text, const ByteForms& forms) {
    // "\n" grows to two bytes; any other character keeps its size or shrinks.
    const auto buffer = outputBuffer(text.size(), 2);
    char* out = buffer.get();
    std::size_t line = 1;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at != end) {
        const auto byte = static_cast<unsigned char>(*at);
        if (byte == '\n') {
            *out++ = '\r';
            *out++ = '\n';
            ++line;
            ++at;
        } else if (byte < 0x80) {
            const char* const runEnd = asciiRunEnd(at, end, '\n');
            std::memcpy(out, at, static_cast<std::size_t>(runEnd - at));
            out += runEnd - at;
            at = runEnd;
        } else {
            const utf8::Character character = utf8::read(text, static_cast<std::size_t>(at - text.data()));
            if (character.length == 0) throw Exception(invalidUtf8Message(line, byte));
            const char32_t codePoint = character.codePoint;
            if (codePoint >= firstEscapeCodePoint && codePoint <= firstEscapeCodePoint + 0xFF) {
                *out++ = static_cast<char>(codePoint - firstEscapeCodePoint);
            } else {
                const std::uint16_t form = formFor(codePoint, forms);
                if (form == cp932::noForm) throw Exception(unencodableCharacterMessage(line, codePoint));
                if (form > 0xFF) *out++ = static_cast<char>(form >> 8);
                *out++ = static_cast<char>(form & 0xFF);
            }
            at += character.length;
        }
    }
    return std::string(buffer.get(), out);
}

}  // namespace mirunea
