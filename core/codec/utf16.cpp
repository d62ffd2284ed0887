/*
 * Converts between UTF-16 and UTF-8 and finds surrogates that stand alone. The conversions never
 * fail: what is malformed becomes U+FFFD, so a caller that must not lose anything has to look with
 * findUnpairedSurrogate first.
 */
#include "core/codec/utf16.h"

#include "core/codec/utf8.h"

namespace mirunea::utf16 {

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// `at` must be inside the text; a high surrogate as the last unit starts no pair.
bool startsPair(std::u16string_view text, std::size_t at) {
    return isHighSurrogate(text[at]) && at + 1 < text.size() && isLowSurrogate(text[at + 1]);
}

}  // namespace

std::optional<std::size_t> findUnpairedSurrogate(std::u16string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (startsPair(text, at)) {
            // Steps over the low half, which would otherwise be reported as standing alone.
            ++at;
        } else if (isHighSurrogate(text[at]) || isLowSurrogate(text[at])) {
            return at;
        }
    }
    return std::nullopt;
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        if (startsPair(text, at)) {
            // 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            utf8::append(out,
                         0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{text[at + 1]} - 0xDC00));
            ++at;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            utf8::append(out, replacementCharacter);
        } else {
            utf8::append(out, unit);
        }
    }
    return out;
}

std::u16string fromUtf8(std::string_view text) {
    std::u16string out;
    // Enough for any input, as no byte yields more than one unit: four bytes become at most two.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const utf8::Character character = utf8::read(text, at);
        const char32_t codePoint = character.length == 0 ? replacementCharacter : character.codePoint;
        if (codePoint < 0x10000) {
            out += static_cast<char16_t>(codePoint);
        } else {
            out += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        }
        // A broken character advances by one byte, so 0xE3 0x81 at the end of the text gives two
        // U+FFFD.
        at += character.length == 0 ? 1 : character.length;
    }
    return out;
}

}  // namespace mirunea::utf16
