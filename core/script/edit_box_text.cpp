/*
 * Converts between UTF-8 editor text and UTF-16 edit box text, with the bare LF form as the
 * meeting point in both directions. Pasted text makes the round trip through that form, while text
 * being taken out is first checked for unpaired surrogates.
 */
#include "core/script/edit_box_text.h"

#include <algorithm>
#include <cstdio>

#include "core/codec/utf16.h"
#include "core/codec/utf8.h"
#include "core/errors/exceptions.h"
#include "core/script/line_breaks.h"

namespace mirunea {

namespace {

Exception unpairedSurrogateError(std::u16string_view text, std::size_t at) {
    const std::string before = withEditorLineBreaks(utf16::toUtf8(text.substr(0, at)));
    const std::size_t lineStart = before.rfind('\n') + 1;  // 0 on the first line
    const auto line = 1 + static_cast<std::size_t>(std::ranges::count(before, '\n'));
    const std::size_t character = 1 + utf8::characterCount(std::string_view(before).substr(lineStart));
    char code[8];
    std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(text[at]));
    return Exception(
        std::to_string(line) + " 行目の " + std::to_string(character) +
        " 文字目は対になる相手のないサロゲート U+" + code +
        " で、文字として読めないため、テキストを取り出せません。この文字を削除すると保存できます");
}

}  // namespace

std::u16string editBoxText(std::string_view editorText) {
    std::u16string text = utf16::fromUtf8(editorText);
    const auto breaks = static_cast<std::size_t>(std::ranges::count(text, u'\n'));
    if (breaks == 0) return text;
    std::u16string withCrLf;
    withCrLf.reserve(text.size() + breaks);
    for (const char16_t unit : text) {
        // The input must hold bare LFs: an existing CR LF would become CR CR LF.
        if (unit == u'\n') withCrLf += u'\r';
        withCrLf += unit;
    }
    return withCrLf;
}

std::string editorTextOf(std::u16string_view editBoxText) {
    // This check has to come before toUtf8, which replaces the lone half with U+FFFD.
    if (const auto unpaired = utf16::findUnpairedSurrogate(editBoxText))
        throw unpairedSurrogateError(editBoxText, *unpaired);
    return withEditorLineBreaks(utf16::toUtf8(editBoxText));
}

std::u16string pastedEditBoxText(std::u16string_view clipboardText) {
    return editBoxText(withEditorLineBreaks(utf16::toUtf8(clipboardText)));
}

}  // namespace mirunea
