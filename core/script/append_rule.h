#pragma once

#include <string>
#include <string_view>

namespace mirunea {

// Script lines are always appended at the very end of the text, and the text keeps or keeps lacking
// its final line break. Only whether the text is empty or already ends with a break matters, so a
// caller never has to copy a long text to append to it.

// True when the text is empty or ends with the line break. Only the text's last characters, as many as the
// line break has, are needed.
bool endsAtLineStart(std::string_view text, std::string_view lineBreak);

// What to insert at the end of a text so that `line` becomes its new last line.
std::string textToAppend(std::string_view line, bool textEndsAtLineStart, std::string_view lineBreak);

}  // namespace mirunea
