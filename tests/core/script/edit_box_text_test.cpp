/*
 * Checks the conversions between the editor's UTF-8 text with LF breaks and the edit box's UTF-16
 * text with CR LF breaks. Pasted text is repaired on its way into the box, whereas half a
 * surrogate pair found when reading the box back is an error.
 */
#include "core/script/edit_box_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/errors/exceptions.h"

namespace {

using mirunea::editBoxText;
using mirunea::editorTextOf;
using mirunea::pastedEditBoxText;

struct Conversion {
    const char* name;
    std::string editorText;
    std::u16string editBox;
};

// U+1F600 is a surrogate pair; U+F0080 is how a stray byte 0x80 of a file stands in the editor.
const Conversion conversions[] = {
    {"empty", "", u""},
    {"line breaks", "a\nb\n", u"a\r\nb\r\n"},
    {"Japanese", "字\n", u"字\r\n"},
    {"a character beyond 16 bits", "\xF0\x9F\x98\x80", u"\U0001F600"},
    {"a stray byte", "A\xF3\xB0\x82\x80", u"A\U000F0080"},
};

TEST(EditBoxText, EditorTextGoesThereAndBackUnchanged) {
    for (const auto& conversion : conversions) {
        EXPECT_EQ(editBoxText(conversion.editorText), conversion.editBox) << conversion.name;
        EXPECT_EQ(editorTextOf(conversion.editBox), conversion.editorText) << conversion.name;
    }
}

// CR LF is taken as one break before a lone CR or LF is, so "\r\n\r" becomes two breaks, not
// three. A half is replaced without touching its neighbours: the whole pair after 0xDE00 survives.
TEST(EditBoxText, PastedLineBreaksOfAnyKindBecomeCrLfAndHalfAPairBecomesAReplacementCharacter) {
    struct Paste {
        std::u16string clipboard;
        std::u16string inserted;
    };
    const Paste pastes[] = {
        {u"a\rb\r", u"a\r\nb\r\n"},
        {u"a\nb", u"a\r\nb"},
        {u"a\r\n\rb", u"a\r\n\r\nb"},
        {std::u16string(u"x") + char16_t{0xD83D} + u"y", u"x\uFFFDy"},
        {std::u16string(1, char16_t{0xDE00}) + u"\U0001F600", u"\uFFFD\U0001F600"},
    };
    for (const auto& paste : pastes) {
        EXPECT_EQ(pastedEditBoxText(paste.clipboard), paste.inserted)
            << testing::PrintToString(std::string(editorTextOf(paste.inserted)));
    }
}

TEST(EditBoxText, HalfAPairLeftInTheBoxIsAnErrorNamingItsLineAndCharacter) {
    struct Unpaired {
        std::u16string text;
        const char* place;
    };
    const Unpaired cases[] = {
        {std::u16string(1, char16_t{0xD800}), "1 行目の 1 文字目"},
        // A pair before it is one character; CR LF and a lone CR are one line break each.
        {u"ab\r\n\U0001F600c" + std::u16string(1, char16_t{0xDC00}), "2 行目の 3 文字目"},
        {u"a\rb\r\n" + std::u16string(1, char16_t{0xDBFF}) + u"x", "3 行目の 1 文字目"},
    };
    for (const auto& unpaired : cases) {
        try {
            // The result is dropped because only the exception matters; returning normally is the
            // failure.
            editorTextOf(unpaired.text);
            ADD_FAILURE() << "no error for " << unpaired.place;
        } catch (const mirunea::Exception& error) {
            // Only the place is looked for, so the rest of the message may change freely.
            EXPECT_NE(std::string(error.what()).find(unpaired.place), std::string::npos) << error.what();
        }
    }
}

}  // namespace
