#include "cp932_encode_table.h"
#include "cp932_tables.h"
#include "mirunea/cp932_codec.h"
#include "utf8.h"

namespace mirunea {

namespace {

bool isBreakByte(unsigned char byte) {
    return byte == '\r' || byte == '\n';
}

class Decoder {
public:
    explicit Decoder(std::string_view bytes)
        : bytes_(reinterpret_cast<const unsigned char*>(bytes.data())), size_(bytes.size()) {
        result_.text.reserve(size_ + size_ / 2);
    }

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
        return std::move(result_);
    }

private:
    void decodeAscii() {
        const std::size_t runStart = at_;
        while (at_ < size_ && bytes_[at_] < 0x80 && bytes_[at_] != '\r') ++at_;
        result_.text.append(reinterpret_cast<const char*>(bytes_) + runStart, at_ - runStart);
        if (at_ < size_ && bytes_[at_] == '\r') {
            const bool crlf = at_ + 1 < size_ && bytes_[at_ + 1] == '\n';
            result_.text += crlf ? '\n' : '\r';
            at_ += crlf ? 2 : 1;
        }
        startsCharacter_ = true;
    }

    void decodeSingleByte(unsigned char byte) {
        const std::uint16_t unicode = cp932::singleByteToUnicode[byte];
        if (unicode == cp932::noCharacter) {
            appendEscape(byte);
        } else {
            utf8::append(result_.text, unicode);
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
        utf8::append(result_.text, unicode);
        rememberForm(unicode, static_cast<std::uint16_t>(lead << 8 | trail));
        at_ += 2;
        startsCharacter_ = startsCharacter_ || !cp932::isLeadByte(trail);
    }

    void rememberForm(std::uint16_t unicode, std::uint16_t form) {
        if (!cp932::encodeTable().hasSeveralForms[unicode]) return;
        const auto [seen, isFirst] = result_.forms.firstSeen.emplace(unicode, form);
        if (!isFirst && seen->second != form) result_.forms.mixed = true;
    }

    void appendEscape(unsigned char byte) { utf8::append(result_.text, firstEscapeCodePoint + byte); }

    const unsigned char* bytes_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool startsCharacter_ = true;
    DecodedText result_;
};

}  // namespace

DecodedText decodeCp932(std::string_view bytes) {
    return Decoder(bytes).run();
}

}  // namespace mirunea
