/*
 * Checks the text shown for an OLE error: the system's message with its ending trimmed, or the
 * status code when no message is left.
 */
#include "core/browser/ole_error_text.h"

#include <gtest/gtest.h>

namespace {

TEST(OleErrorText, DropsTheSystemTextsTrailingFullStopsBlanksAndLineBreaks) {
    struct Case {
        const char* system;
        const char* shown;
    };
    // Only the ASCII full stop is trimmed; the Japanese 。 stays, as do full stops inside the text.
    const Case cases[] = {
        {"Class not registered\r\n", "Class not registered"},
        {"クラスが登録されていません。\r\n", "クラスが登録されていません。"},
        {"Unspecified error. \r\n", "Unspecified error"},
        {"Version 1.2 failed...\t\n", "Version 1.2 failed"},
        {"Inner. Full stops stay", "Inner. Full stops stay"},
    };
    for (const Case& c : cases) EXPECT_EQ(mirunea::oleErrorText(c.system, 0x80040154), c.shown) << c.system;
}

TEST(OleErrorText, WithoutSystemTextNamesTheStatusInUpperCaseHex) {
    EXPECT_EQ(mirunea::oleErrorText("", 0x8000ffff), "OLE エラー 8000FFFF");
    // The code is padded to eight digits, so 1 shows as 00000001.
    EXPECT_EQ(mirunea::oleErrorText("", 0x1), "OLE エラー 00000001");
    // A text of nothing but what is trimmed away says nothing either.
    EXPECT_EQ(mirunea::oleErrorText(" .\r\n", 0x800401f0), "OLE エラー 800401F0");
}

}  // namespace
