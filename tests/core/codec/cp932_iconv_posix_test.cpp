// Every one- and two-byte sequence and every BMP character against glibc's CP932 converter.

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

#include "core/codec/cp932_codec.h"
#include "core/errors/exceptions.h"
#include "tests/core/text_helpers.h"

namespace {

using mirunea::test::escaped;
using mirunea::test::utf8;

// Holds one iconv descriptor from construction to destruction and converts through its call
// operator. The tests use it as the reference that the codec's results are compared with.
class Iconv {
public:
    Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Iconv() { iconv_close(handle_); }
    // iconv_open reports failure as the value -1 cast to iconv_t, not as null, so this has to be
    // checked before the first conversion.
    bool usable() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // The whole input converted, or nothing when iconv refuses any of it.
    std::optional<std::string> operator()(std::string input) const {
        // Null buffers put the descriptor back into its initial state, so an input refused earlier
        // can't affect this one.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        // Callers pass at most two CP932 bytes or one UTF-8 character, so 32 bytes is ample. An
        // output that did not fit would also return -1 and look like a refusal.
        char out[32];
        char* in = input.data();
        std::size_t inLeft = input.size();
        char* outPtr = out;
        std::size_t outLeft = sizeof out;
        if (iconv(handle_, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
            return std::nullopt;
        // Built from a pointer range, so a converted NUL byte stays in the result.
        return std::string(out, outPtr);
    }

private:
    iconv_t handle_;
};

bool isLeadByte(unsigned byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::string decoded(const std::string& bytes) {
    return mirunea::decodeCp932(bytes).text;
}

// Turns the codec's refusal into an empty optional, so that it compares directly with what Iconv
// returns.
std::optional<std::string> encoded(const std::string& text) {
    try {
        return mirunea::encodeCp932(text);
    } catch (const mirunea::Exception&) {
        return std::nullopt;
    }
}

class Cp932AgainstIconv : public testing::Test {
protected:
    void SetUp() override {
        if (!toUtf8.usable() || !toCp932.usable()) GTEST_SKIP() << "glibc iconv has no CP932 here";
    }

    // What decoding one byte on its own must give: iconv's character, or the escape.
    std::string singleByteExpected(unsigned byte) const {
        // A lead byte alone is an unfinished character, so its escape is expected without asking
        // iconv.
        if (isLeadByte(byte)) return escaped(static_cast<unsigned char>(byte));
        return toUtf8(std::string(1, static_cast<char>(byte)))
            .value_or(escaped(static_cast<unsigned char>(byte)));
    }

    Iconv toUtf8{"UTF-8", "CP932"};
    Iconv toCp932{"CP932", "UTF-8"};
};

TEST_F(Cp932AgainstIconv, EverySingleByteDecodesLikeIconvOrToItsEscape) {
    for (unsigned byte = 0; byte < 0x100; ++byte) {
        EXPECT_EQ(decoded(std::string(1, static_cast<char>(byte))), singleByteExpected(byte))
            << std::hex << byte;
    }
}

TEST_F(Cp932AgainstIconv, EveryLeadAndTrailPairDecodesLikeIconv) {
    int mismatches = 0;
    for (unsigned lead = 0x81; lead < 0x100; ++lead) {
        if (!isLeadByte(lead)) continue;
        for (unsigned trail = 0; trail < 0x100; ++trail) {
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            std::string expected;
            // A lead byte keeps a following CR or LF as its trail, so both become escapes and the
            // text gets no line break.
            if (trail == '\r' || trail == '\n') {
                expected =
                    escaped(static_cast<unsigned char>(lead)) + escaped(static_cast<unsigned char>(trail));
            } else {
                // For example, 0x85 0x41 is refused, which leaves the escape of 0x85 followed by
                // "A".
                const auto character = toUtf8(bytes);
                // iconv takes the pair as one character or refuses it; refused, the trail stands alone.
                expected = character ? *character
                                     : escaped(static_cast<unsigned char>(lead)) + singleByteExpected(trail);
            }
            // The counter rises only on a mismatch: the first ten are printed, and the check after
            // the loops still fails on the total.
            if (decoded(bytes) != expected && ++mismatches <= 10) {
                ADD_FAILURE() << std::hex << lead << ' ' << trail;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Only forms that decode back to the character are written; iconv also writes some that do not.
TEST_F(Cp932AgainstIconv, EveryBmpCharacterEncodesLikeIconvWhereThatRoundTrips) {
    int mismatches = 0;
    int oneWay = 0;
    for (char32_t codePoint = 0; codePoint < 0x10000; ++codePoint) {
        // A line feed is saved as CR LF, unlike iconv's single byte, and surrogates have no valid
        // UTF-8 form.
        if (codePoint == '\n' || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) continue;
        const std::string text = utf8(codePoint);
        std::optional<std::string> expected = toCp932(text);
        // iconv writes U+301C as 0x8160, which decodes to U+FF5E. The expectation is then emptied,
        // so encodeCp932 has to refuse the character.
        if (expected && toUtf8(*expected) != text) {
            expected.reset();
            ++oneWay;
        }
        if (encoded(text) != expected && ++mismatches <= 10) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(codePoint);
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(oneWay, 0) << "iconv's one-way forms were expected to show up here";
}

}  // namespace
