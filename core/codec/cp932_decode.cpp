#include "core/codec/ascii_run.h"
#include "core/codec/cp932_codec.h"
#include "core/codec/cp932_encode_table.h"
#include "core/codec/cp932_tables.h"
#include "core/codec/output_buffer.h"

namespace mirunea {

namespace {

// No byte of cp932 becomes more than an escape's four UTF-8 bytes.
constexpr std::size_t mostUtf8BytesPerByte = 4;

bool isBreakByte(unsigned char byte) {
    return byte == '\r' || byte == '\n';
}

std::uint16_t doubleByteCharacter(unsigned char lead, unsigned char trail) {
    if (trail < cp932::firstTrailByte) return cp932::noCharacter;
    return cp932::doubleByteToUnicode[cp932::leadRow(lead) * cp932::trailBytesPerLead + trail -
                                      cp932::firstTrailByte];
}

// cp932 decodes to U+0000-U+FFFF only, and never to surrogates.
char* appendBmp(char* out, std::uint16_t unicode) {
    if (unicode < 0x80) {
        *out++ = static_cast<char>(unicode);
    } else if (unicode < 0x800) {
        *out++ = static_cast<char>(0xC0 | unicode >> 6);
        *out++ = static_cast<char>(0x80 | (unicode & 0x3F));
    } else {
        *out++ = static_cast<char>(0xE0 | unicode >> 12);
        *out++ = static_cast<char>(0x80 | (unicode >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (unicode & 0x3F));
    }
    return out;
}

static_assert(firstEscapeCodePoint == 0xF0000, "appendEscape writes U+F0000 + byte");

char* appendEscape(char* out, unsigned char byte) {
    *out++ = '\xF3';
    *out++ = '\xB0';
    *out++ = static_cast<char>(0x80 | byte >> 6);
    *out++ = static_cast<char>(0x80 | (byte & 0x3F));
    return out;
}

void rememberForm(ByteForms& forms, std::uint16_t unicode, std::uint16_t form) {
    const auto [seen, isFirst] = forms.firstSeen.emplace(unicode, form);
    if (!isFirst && seen->second != form) forms.mixed = true;
}

}  // namespace

DecodedText decodeCp932(std::string_view bytes) {
    const auto& encodeTable = cp932::encodeTable();
    // Written straight into, uninitialised: this runs on every load.
    const auto buffer = outputBuffer(bytes.size(), mostUtf8BytesPerByte);
    char* out = buffer.get();
    ByteForms forms;
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    // Follows how line-break normalisation paired the bytes: it copied each lead byte at a character
    // start together with the next byte. Pairing differently here could turn the CR or LF of such a pair
    // into a line break, which would then be saved as CR LF.
    bool startsCharacter = true;
    while (at != end) {
        const auto byte = static_cast<unsigned char>(*at);
        if (byte < 0x80) {
            const char* const runEnd = asciiRunEnd(at, end, '\r');
            std::memcpy(out, at, static_cast<std::size_t>(runEnd - at));
            out += runEnd - at;
            at = runEnd;
            if (at != end && *at == '\r') {
                const bool crlf = end - at > 1 && at[1] == '\n';
                *out++ = crlf ? '\n' : '\r';
                at += crlf ? 2 : 1;
            }
            startsCharacter = true;
        } else if (!cp932::isLeadByte(byte)) {
            const std::uint16_t unicode = cp932::singleByteToUnicode[byte];
            out = unicode == cp932::noCharacter ? appendEscape(out, byte) : appendBmp(out, unicode);
            ++at;
            startsCharacter = true;
        } else if (end - at == 1) {
            out = appendEscape(out, byte);
            ++at;
        } else if (startsCharacter && isBreakByte(static_cast<unsigned char>(at[1]))) {
            out = appendEscape(appendEscape(out, byte), static_cast<unsigned char>(at[1]));
            at += 2;
        } else {
            const auto trail = static_cast<unsigned char>(at[1]);
            const std::uint16_t unicode = doubleByteCharacter(byte, trail);
            // Off the normalisation pairing, the trail is itself a paired lead byte when a break follows it.
            const bool trailOwnsNextBreak = !startsCharacter && cp932::isLeadByte(trail) && end - at > 2 &&
                                            isBreakByte(static_cast<unsigned char>(at[2]));
            if (unicode == cp932::noCharacter || trailOwnsNextBreak) {
                out = appendEscape(out, byte);
                ++at;
                startsCharacter = !startsCharacter;
            } else {
                out = appendBmp(out, unicode);
                if (encodeTable.hasSeveralForms[unicode]) {
                    rememberForm(forms, unicode, static_cast<std::uint16_t>(byte << 8 | trail));
                }
                at += 2;
                startsCharacter = startsCharacter || !cp932::isLeadByte(trail);
            }
        }
    }
    return {std::string(buffer.get(), out), std::move(forms)};
}

}  // namespace mirunea
