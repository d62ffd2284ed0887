#include "core/script/line_breaks.h"

#include <cstdint>
#include <cstring>

#include "core/codec/cp932_tables.h"

namespace mirunea {

namespace {

bool isBreakByte(char byte) {
    return byte == '\r' || byte == '\n';
}

// First CR or LF at or after `from`, or `end`. Looks at eight bytes per step: this runs on every load.
const char* findBreakByte(const char* from, const char* end) {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highBits = 0x8080808080808080;
    while (end - from >= 8) {
        std::uint64_t word;
        std::memcpy(&word, from, sizeof word);
        const std::uint64_t cr = word ^ (ones * '\r');
        const std::uint64_t lf = word ^ (ones * '\n');
        // A zero byte in cr or lf sets its high bit here (and maybe some above it: the byte loop sorts that
        // out).
        if ((((cr - ones) & ~cr) | ((lf - ones) & ~lf)) & highBits) break;
        from += 8;
    }
    while (from != end && !isBreakByte(*from)) ++from;
    return from;
}

// Whether `at` starts a character, given that `known` (at or before `at`) does or does not. Only a run
// of lead bytes right before `at` matters: any other byte ends a character, and within the run every
// other byte starts one.
bool startsCharacter(const char* known, bool knownStartsCharacter, const char* at) {
    const char* runStart = at;
    while (runStart != known && cp932::isLeadByte(static_cast<unsigned char>(runStart[-1]))) --runStart;
    const bool runStartsCharacter = runStart == known ? knownStartsCharacter : true;
    const bool evenRun = (at - runStart) % 2 == 0;
    return evenRun == runStartsCharacter;
}

}  // namespace

std::optional<std::string> normalisedLineBreaks(std::string_view bytes) {
    const char* const end = bytes.data() + bytes.size();
    std::optional<std::string> normalised;
    const char* copiedUpTo = bytes.data();
    const char* known = bytes.data();
    bool knownStartsCharacter = true;
    for (const char* at = findBreakByte(known, end); at != end; at = findBreakByte(known, end)) {
        if (!startsCharacter(known, knownStartsCharacter, at)) {
            known = at + 1;  // a lead byte's partner; the next byte starts a character
        } else if (*at == '\r' && at + 1 != end && at[1] == '\n') {
            known = at + 2;
        } else {
            if (!normalised) normalised.emplace().reserve(bytes.size() + bytes.size() / 8 + 2);
            normalised->append(copiedUpTo, at).append("\r\n");
            copiedUpTo = known = at + 1;
        }
        knownStartsCharacter = true;
    }
    if (normalised) normalised->append(copiedUpTo, end);
    return normalised;
}

std::string withEditorLineBreaks(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            result += text[i];
        } else if (i + 1 == text.size() || text[i + 1] != '\n') {
            result += '\n';
        }
    }
    return result;
}

}  // namespace mirunea
