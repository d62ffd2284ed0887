#pragma once

#include <string>

namespace mirunea {

// Characters that show as nothing where text is shown, or as a line break although the editor's text
// has none there: line and paragraph separators, format characters (zero-width, direction marks and
// the like) and the C1 controls. None of them has a Shift-JIS form.
bool isInvisibleCharacter(char32_t codePoint);

// How a message names a character: by code and, for an invisible one, by its name where it has one
// ("U+2028（行区切り）", else "U+0085"); a control character by code only; any other by code and the
// character itself ("U+301C（〜）").
std::string characterDescription(char32_t codePoint);

}  // namespace mirunea
