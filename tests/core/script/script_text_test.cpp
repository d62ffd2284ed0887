#include "core/script/script_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/errors/exceptions.h"
#include "tests/core/text_helpers.h"

namespace {

using mirunea::scriptFromFileBytes;
using mirunea::test::escaped;

// Bytes as "\\xED" and so on, so a failure shows which bytes differ.
std::string escapedBytes(const std::string& bytes) {
    std::string shown;
    for (const unsigned char byte : bytes) {
        char hex[5];
        std::snprintf(hex, sizeof hex, byte < 0x80 ? "%c" : "\\x%02X", byte);
        shown += hex;
    }
    return shown;
}

std::string fileBytesForText(std::string_view text, const mirunea::LoadedScript* loaded = nullptr) {
    return mirunea::scriptToSave(text, loaded).bytes;
}

TEST(ScriptText, OnlyTheBytesBeforeTheFirstNulAreLoaded) {
    const auto script = scriptFromFileBytes(std::string("ab\ncd\0ef\0", 9));
    EXPECT_EQ(script.text, "ab\ncd");
    EXPECT_EQ(script.bytes, "ab\r\ncd");
    EXPECT_EQ(script.nulOffset, 5u);
    EXPECT_FALSE(scriptFromFileBytes("ab").nulOffset.has_value());
}

TEST(ScriptText, UnchangedTextSavesTheLoadedBytesAndEditedTextKeepsTheFileForms) {
    // ≒ in NEC row 13, ￢ as NEC-selected IBM, an invalid byte, a lone LF and a lead byte before CR.
    const auto script = scriptFromFileBytes("\x87\x90\xEE\xF9\x80\n\x82\r");
    EXPECT_EQ(script.text, "≒￢" + escaped(0x80) + "\n" + escaped(0x82) + escaped('\r'));
    EXPECT_EQ(fileBytesForText(script.text, &script), "\x87\x90\xEE\xF9\x80\r\n\x82\r");
    EXPECT_EQ(fileBytesForText(script.text + "\n≒", &script), "\x87\x90\xEE\xF9\x80\r\n\x82\r\r\n\x87\x90");
    EXPECT_EQ(fileBytesForText("≒"), "\x81\xE0");
}

TEST(ScriptText, EditedTextThatWouldLoadAsOtherCharactersIsRefused) {
    // The escaped lead byte 0x82 and "`" (0x60) would be saved as 0x82 0x60, which loads as "Ａ".
    try {
        fileBytesForText("ok\nx" + escaped(0x82) + "`");
        ADD_FAILURE() << "saved";
    } catch (const mirunea::Exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "2 行目のバイト 0x82 "
                  "は続く文字「`」と組になり、読み込み時に別の文字に変わるため、保存できません。"
                  "このバイトを削除すると保存できます");
    }
    EXPECT_THROW(fileBytesForText("a\rb"), mirunea::Exception);  // a CR would load as a line break
    EXPECT_THROW(fileBytesForText(std::string("a\0b", 3)), mirunea::Exception);  // loading stops at a NUL
    EXPECT_EQ(fileBytesForText(escaped(0x82) + "A"),
              "\x82"
              "A");  // 0x82 0x41 is no character
}

TEST(ScriptText, AStrayLeadByteAtTheEndOfACutOffFileNamesItselfWhenALineIsAppended) {
    const auto script = scriptFromFileBytes("Tab[*]\r\nwait[3]\x82");
    try {
        fileBytesForText(script.text + "\nTab[*]\n", &script);
        ADD_FAILURE() << "saved";
    } catch (const mirunea::Exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "2 行目の末尾のバイト 0x82 "
                  "は次の改行と組になり、読み込み時に別の文字に変わるため、保存できません。"
                  "このバイトを削除すると保存できます");
    }
    // Without the byte, the file is saved.
    EXPECT_EQ(fileBytesForText("Tab[*]\nwait[3]\nTab[*]\n", &script), "Tab[*]\r\nwait[3]\r\nTab[*]\r\n");
}

TEST(ScriptText, TextTheUserDidNotChangeKeepsBothFormsOfACharacter) {
    // 纊 as NEC-selected IBM (0xED40) and as IBM (0xFA5C), on one line and on another in reverse order.
    const std::string first = "\xED\x40\xFA\x5C";
    const std::string last = "\xFA\x5C\xED\x40";
    const auto script = scriptFromFileBytes(first + "\r\nmiddle\r\n" + last);
    ASSERT_EQ(script.text, "纊纊\nmiddle\n纊纊");
    struct Case {
        const char* where;
        std::string text;
        std::string bytes;
    };
    const Case cases[] = {
        {"at the end", script.text + "\nTab[*]", first + "\r\nmiddle\r\n" + last + "\r\nTab[*]"},
        {"at the start", "Tab[*]\n" + script.text, "Tab[*]\r\n" + first + "\r\nmiddle\r\n" + last},
        {"in the middle", "纊纊\nchanged\n纊纊", first + "\r\nchanged\r\n" + last},
        {"a line removed", "纊纊\n纊纊", first + "\r\n" + last},
        {"between the two forms", "纊x纊\nmiddle\n纊纊", "\xED\x40x\xFA\x5C\r\nmiddle\r\n" + last},
        {"after the last character", script.text + "x", first + "\r\nmiddle\r\n" + last + "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(escapedBytes(fileBytesForText(c.text, &script)), escapedBytes(c.bytes)) << c.where;
    }
}

}  // namespace
