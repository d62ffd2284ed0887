/*
 * Runs errorBoxText over a table of messages and compares the whole result, so both an added full
 * stop and an untouched message are checked.
 */
#include "core/errors/error_text.h"

#include <gtest/gtest.h>

namespace {

struct ErrorTextCase {
    const char* name;
    const char* message;
    const char* shown;
};

// The full stop is 0x2E: "/" at 0x2F is the nearest character that gets one added, "-" at 0x2D the
// nearest that does not. Japanese endings count as above it, and an empty message stays empty.
const ErrorTextCase cases[] = {
    {"letter", "Access denied", "Access denied."},
    {"digit", "code 42", "code 42."},
    {"question mark", "what?", "what?."},
    {"colon", "reason:", "reason:."},
    {"slash is above the full stop", "/tmp/", "/tmp/."},
    {"full stop", "done.", "done."},
    {"exclamation mark", "stop!", "stop!"},
    {"closing parenthesis", "(x)", "(x)"},
    {"hyphen", "a-", "a-"},
    {"comma", "a,", "a,"},
    {"space", "a ", "a "},
    {"Japanese ending", "ファイル /tmp/a.txt は開けません", "ファイル /tmp/a.txt は開けません."},
    {"ideographic full stop", "終わりました。", "終わりました。."},
    {"empty", "", ""},
};

TEST(ErrorText, AppendsFullStopOnlyAfterCharactersAboveIt) {
    for (const auto& c : cases) {
        EXPECT_EQ(mirunea::errorBoxText(c.message), c.shown) << c.name;
    }
}

}  // namespace
