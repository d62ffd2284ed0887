/*
 * Words the message for a refused save from the places the encoder collected. A single place gives
 * one sentence; several add their number and a list.
 */
#include "core/errors/save_refusal.h"

#include <cstdio>

#include "core/codec/character_names.h"

namespace mirunea {

namespace {

std::string byteDescription(char32_t byte) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(byte));
    return std::string("バイト ") + hex;
}

std::string lineOf(const Unsavable& place) {
    return std::to_string(place.line) + " 行目";
}

std::string whyNotSaved(const Unsavable& place) {
    if (place.isByte)
        return lineOf(place) + "の" + byteDescription(place.codePoint) +
               " は文字になっていないため、シフトJISで保存できません";
    // "U+301C（〜）" ends in a bracket and joins the particle directly, while a bare "U+0085" gets a
    // space.
    const std::string character = characterDescription(place.codePoint);
    // A closing bracket needs no space before the particle.
    const bool bracketed = character.ends_with("）");
    return lineOf(place) + "の文字 " + character + (bracketed ? "" : " ") + "はシフトJISで保存できません";
}

}  // namespace

// `first` must not be empty, as its front is read unconditionally.
std::string saveRefusal(const std::vector<Unsavable>& first, std::size_t total) {
    std::string text = whyNotSaved(first.front());
    if (total == 1) return text;
    text.append("\n保存できない文字は全部で ").append(std::to_string(total)).append(" 個です");
    // With seven places and five listed, the text says that the first five follow; when all are
    // listed, a colon is enough.
    if (total > first.size())
        text.append("。最初の ").append(std::to_string(first.size())).append(" 個:");
    else
        text.append(":");
    for (const Unsavable& place : first) {
        text.append("\n").append(lineOf(place)).append(" ");
        text.append(place.isByte ? byteDescription(place.codePoint) : characterDescription(place.codePoint));
    }
    return text;
}

}  // namespace mirunea
