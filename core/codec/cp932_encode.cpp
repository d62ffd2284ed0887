/*
 * Turns UTF-8 editor text into cp932 in one pass, copying ASCII in runs and looking up other
 * characters one at a time. The first place that cannot be written hands over to a second pass,
 * which starts there, counts all such places and throws, so a caller never receives partly encoded
 * text. Both passes take a character's form from the same lookup and so agree on what can be
 * saved.
 */
#include <cstring>
#include <optional>
#include <vector>

#include "core/codec/ascii_run.h"
#include "core/codec/cp932_codec.h"
#include "core/codec/cp932_encode_table.h"
#include "core/codec/output_buffer.h"
#include "core/codec/utf8.h"
#include "core/errors/exceptions.h"
#include "core/errors/save_refusal.h"

namespace mirunea {

namespace {

// Prefers the byte pair the file used and falls back to the table's form, which is noForm when
// there is none. The range check must come before the table is indexed, as its arrays end at
// U+FFFF.
std::uint16_t formFor(char32_t codePoint, const ByteForms& forms) {
    const auto& table = cp932::encodeTable();
    if (codePoint > 0xFFFF) return cp932::noForm;
    if (table.hasSeveralForms[codePoint] && !forms.firstSeen.empty()) {
        const auto seen = forms.firstSeen.find(codePoint);
        if (seen != forms.firstSeen.end()) return seen->second;
    }
    return table.formOf[codePoint];
}

bool isEscape(char32_t codePoint) {
    return codePoint >= firstEscapeCodePoint && codePoint <= firstEscapeCodePoint + 0xFF;
}

// Refuses the text once its first place without a Shift-JIS form is found at `from`: the rest is looked
// through as well, so that one refusal names them all, not one per attempt.
[[noreturn]] void refuseSaving(std::string_view text, std::size_t from, std::size_t line,
                               const ByteForms& forms) {
    // `line` has to be the line that holds `from`, since counting goes on from there.
    std::vector<Unsavable> first;
    std::size_t total = 0;
    for (std::size_t at = from; at < text.size();) {
        const utf8::Character character = utf8::read(text, at);
        std::optional<Unsavable> place;
        if (character.length == 0) {
            place = Unsavable{line, static_cast<unsigned char>(text[at]), true};
        } else if (character.codePoint == '\n') {
            ++line;
        } else if (character.codePoint >= 0x80 && !isEscape(character.codePoint) &&
                   formFor(character.codePoint, forms) == cp932::noForm) {
            place = Unsavable{line, character.codePoint, false};
        }
        // `total` counts every place while `first` stops growing at the limit: with seven places,
        // `total` is 7 and `first` holds five.
        if (place && ++total <= refusalListsAtMost) first.push_back(*place);
        if (character.length != 0) {
            at += character.length;
        } else {
            // The bytes that continue a broken character are part of it.
            do ++at;
            while (at < text.size() && utf8::isContinuationByte(text[at]));
        }
    }
    throw Exception(saveRefusal(first, total));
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
            // The byte here is ASCII and not "\n", so the run holds at least one byte and the loop
            // moves on.
            const char* const runEnd = asciiRunEnd(at, end, '\n');
            std::memcpy(out, at, static_cast<std::size_t>(runEnd - at));
            out += runEnd - at;
            at = runEnd;
        } else {
            const utf8::Character character = utf8::read(text, static_cast<std::size_t>(at - text.data()));
            if (character.length == 0)
                refuseSaving(text, static_cast<std::size_t>(at - text.data()), line, forms);
            const char32_t codePoint = character.codePoint;
            // Tested before the lookup, because escapes lie above U+FFFF and formFor would give
            // noForm for them. U+F0081 goes out as the single byte 0x81.
            if (isEscape(codePoint)) {
                *out++ = static_cast<char>(codePoint - firstEscapeCodePoint);
            } else {
                const std::uint16_t form = formFor(codePoint, forms);
                if (form == cp932::noForm)
                    refuseSaving(text, static_cast<std::size_t>(at - text.data()), line, forms);
                // Form 0x82A0 is written as 0x82, then 0xA0; a form up to 0xFF is one byte without
                // a lead.
                if (form > 0xFF) *out++ = static_cast<char>(form >> 8);
                *out++ = static_cast<char>(form & 0xFF);
            }
            at += character.length;
        }
    }
    return std::string(buffer.get(), out);
}

}  // namespace mirunea
