#include <cstring>
#include <memory>

#include "cp932_encode_table.h"
#include "cp932_tables.h"
#include "mirunea/cp932_codec.h"

namespace mirunea {

namespace {

bool isBreakByte(unsigned char byte) {
    return byte == '\r' || byte == '\n';
}

// The first byte from `from` on that is not ASCII or is a CR. Scripts are mostly ASCII, so eight bytes
// are looked at per step.
const unsigned char* asciiRunEnd(const unsigned char* from, const unsigned char* end) {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highBits = 0x8080808080808080;
    while (end - from >= 8) {
        std::uint64_t word;
        std::memcpy(&word, from, sizeof word);
        const std::uint64_t cr = word ^ (ones * '\r');
        if ((word | ((cr - ones) & ~cr)) & highBits) break;
        from += 8;
    }
    while (from != end && *from < 0x80 && *from != '\r') ++from;
    return from;
}

// No byte of cp932 becomes more than an escape's four UTF-8 bytes.
constexpr std::size_t mostUtf8BytesPerByte = 4;

class Decoder {
public:
    explicit Decoder(std::string_view bytes)
        : bytes_(reinterpret_cast<const unsigned char*>(bytes.data())),
          size_(bytes.size()),
          // Left uninitialised: the text is written straight into it, at most four bytes per byte.
          buffer_(new char[size_ * mostUtf8BytesPerByte]),
          out_(buffer_.get()) {}

    DecodedText run() && {
        while (at_ < size_) {
            const unsigned char byte = bytes_[at_];
            if (byte < 0x80) {
                decodeAscii();
            } else if (cp932::isLeadByte(byte)) {
                decodeFromLeadByte(byte);
            } else {
                decodeSingleByte(byte);
            }
        }
        return {std::string(buffer_.get(), out_), std::move(forms_)};
    }

private:
    void decodeAscii() {
        const unsigned char* const runStart = bytes_ + at_;
        const unsigned char* const end = bytes_ + size_;
        const unsigned char* runEnd = asciiRunEnd(runStart, end);
        const auto runLength = static_cast<std::size_t>(runEnd - runStart);
        std::memcpy(out_, runStart, runLength);
        out_ += runLength;
        at_ += runLength;
        if (at_ < size_ && bytes_[at_] == '\r') {
            const bool crlf = at_ + 1 < size_ && bytes_[at_ + 1] == '\n';
            *out_++ = crlf ? '\n' : '\r';
            at_ += crlf ? 2 : 1;
        }
        startsCharacter_ = true;
    }

    void decodeSingleByte(unsigned char byte) {
        const std::uint16_t unicode = cp932::singleByteToUnicode[byte];
        if (unicode == cp932::noCharacter) {
            appendEscape(byte);
        } else {
            appendBmp(unicode);
        }
        ++at_;
        startsCharacter_ = true;
    }

    // startsCharacter_ follows how line-break normalisation paired the bytes: it copied each lead byte
    // at a character start together with the next byte. Pairing differently here could turn the CR or
    // LF of such a pair into a line break, which would then be saved as CR LF.
    void decodeFromLeadByte(unsigned char lead) {
        if (at_ + 1 == size_) {
            appendEscape(lead);
            ++at_;
            return;
        }
        const unsigned char trail = bytes_[at_ + 1];
        if (startsCharacter_ && isBreakByte(trail)) {
            appendEscape(lead);
            appendEscape(trail);
            at_ += 2;
            return;
        }
        const std::uint16_t unicode =
            trail < cp932::firstTrailByte
                ? cp932::noCharacter
                : cp932::doubleByteToUnicode[cp932::leadRow(lead) * cp932::trailBytesPerLead + trail -
                                             cp932::firstTrailByte];
        // Off the normalisation pairing, the trail is itself a paired lead byte when a break follows it.
        const bool trailOwnsNextBreak =
            !startsCharacter_ && cp932::isLeadByte(trail) && at_ + 2 < size_ && isBreakByte(bytes_[at_ + 2]);
        if (unicode == cp932::noCharacter || trailOwnsNextBreak) {
            appendEscape(lead);
            ++at_;
            startsCharacter_ = !startsCharacter_;
            return;
        }
        appendBmp(unicode);
        if (encodeTable_.hasSeveralForms[unicode])
            rememberForm(unicode, static_cast<std::uint16_t>(lead << 8 | trail));
        at_ += 2;
        startsCharacter_ = startsCharacter_ || !cp932::isLeadByte(trail);
    }

    void rememberForm(std::uint16_t unicode, std::uint16_t form) {
        const auto [seen, isFirst] = forms_.firstSeen.emplace(unicode, form);
        if (!isFirst && seen->second != form) forms_.mixed = true;
    }

    // cp932 decodes to U+0000-U+FFFF only, and never to surrogates.
    void appendBmp(std::uint16_t unicode) {
        if (unicode < 0x80) {
            *out_++ = static_cast<char>(unicode);
        } else if (unicode < 0x800) {
            *out_++ = static_cast<char>(0xC0 | unicode >> 6);
            *out_++ = static_cast<char>(0x80 | (unicode & 0x3F));
        } else {
            *out_++ = static_cast<char>(0xE0 | unicode >> 12);
            *out_++ = static_cast<char>(0x80 | (unicode >> 6 & 0x3F));
            *out_++ = static_cast<char>(0x80 | (unicode & 0x3F));
        }
    }

    // U+F0000 + byte in UTF-8.
    void appendEscape(unsigned char byte) {
        *out_++ = '\xF3';
        *out_++ = '\xB0';
        *out_++ = static_cast<char>(0x80 | byte >> 6);
        *out_++ = static_cast<char>(0x80 | (byte & 0x3F));
    }

    const unsigned char* bytes_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool startsCharacter_ = true;
    std::unique_ptr<char[]> buffer_;
    char* out_;
    ByteForms forms_;
    const cp932::EncodeTable& encodeTable_ = cp932::encodeTable();
};

static_assert(firstEscapeCodePoint == 0xF0000, "appendEscape writes U+F0000 + byte");

}  // namespace

DecodedText decodeCp932(std::string_view bytes) {
    return Decoder(bytes).run();
}

}  // namespace mirunea
