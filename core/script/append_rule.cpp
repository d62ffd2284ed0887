/*
 * Builds the insertion for an appended line, with the break on the side that preserves how the
 * text ended.
 */
#include "core/script/append_rule.h"

namespace mirunea {

bool endsAtLineStart(std::string_view text, std::string_view lineBreak) {
    return text.empty() || text.ends_with(lineBreak);
}

std::string textToAppend(std::string_view line, bool textEndsAtLineStart, std::string_view lineBreak) {
    std::string inserted;
    inserted.reserve(line.size() + lineBreak.size());
    if (textEndsAtLineStart) {
        inserted.append(line).append(lineBreak);
    } else {
        // Appending "b" to "a" gives "a", break, "b".
        inserted.append(lineBreak).append(line);
    }
    return inserted;
}

}  // namespace mirunea
