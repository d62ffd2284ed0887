/*
 * Decodes one UTF-8 character at an offset and appends one code point as UTF-8. Decoding looks the
 * lead byte up for its length, payload bits and the range allowed for the second byte, then folds
 * in six bits per continuation byte. A malformed or cut-off sequence comes back with length 0, so
 * a caller that steps by length has to handle that case itself.
 */
#include "utf8.h"

namespace mirunea::utf8 {

namespace {

struct LeadRule {
    std::size_t length;
    char32_t initialBits;
    unsigned char secondMin;  // the second byte's range excludes overlong forms and surrogates
    unsigned char secondMax;
};

LeadRule ruleFor(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return {2, lead & 0x1Fu, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0, 0xA0, 0xBF};
    // Has to come before the E1 to EF test, which also matches ED and would let in surrogates such
    // as ED A0 80 (U+D800).
    if (lead == 0xED) return {3, 0xD, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {3, lead & 0x0Fu, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, lead & 0x07u, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 4, 0x80, 0x8F};
    return {0, 0, 0, 0};
}

}  // namespace

// at must be below text.size(): the lead byte is read before the length check.
Character read(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1};
    const LeadRule rule = ruleFor(lead);
    if (rule.length == 0 || text.size() - at < rule.length) return {0, 0};
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if (second < rule.secondMin || second > rule.secondMax) return {0, 0};
    // E3 81 82 gives 3 << 6 | 1 = 0xC1 here, and the loop makes it 0xC1 << 6 | 2 = U+3042.
    char32_t codePoint = rule.initialBits << 6 | (second & 0x3Fu);
    for (std::size_t i = 2; i < rule.length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return {0, 0};
        codePoint = codePoint << 6 | (next & 0x3Fu);
    }
    return {codePoint, rule.length};
}

void append(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | codePoint >> 6);
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | codePoint >> 12);
        out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | codePoint >> 18);
        out += static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

}  // namespace mirunea::utf8
