#include "mirunea/script_text.h"

#include <gtest/gtest.h>

#include <string>

#include "mirunea/exceptions.h"
#include "text_helpers.h"

namespace {

using mirunea::scriptFromFileBytes;
using mirunea::test::escaped;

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
                  "2 行目の文字はシフトJISで保存すると読み込み時に別の文字に変わるため、保存できません");
    }
    EXPECT_THROW(fileBytesForText("a\rb"), mirunea::Exception);  // a CR would load as a line break
    EXPECT_THROW(fileBytesForText(std::string("a\0b", 3)), mirunea::Exception);  // loading stops at a NUL
    EXPECT_EQ(fileBytesForText(escaped(0x82) + "A"),
              "\x82"
              "A");  // 0x82 0x41 is no character
}

}  // namespace
