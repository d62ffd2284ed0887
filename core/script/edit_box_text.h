#pragma once

#include <string>
#include <string_view>

namespace mirunea {

// The Windows editor is an edit box holding UTF-16 text with CR LF line breaks; the rest of the program
// takes editor text, UTF-8 with one "\n" per line break. These move text between the two.

std::u16string editBoxText(std::string_view editorText);

// Every CR LF, lone CR and lone LF becomes "\n". Half of a surrogate pair standing alone is no character
// and cannot be saved: throws Exception naming its line and character position.
std::string editorTextOf(std::u16string_view editBoxText);

// Pasted text as the edit box takes it: line breaks of any kind become CR LF, so that what the box
// shows is what is saved, and half of a surrogate pair becomes U+FFFD, the character that shows
// something was lost.
std::u16string pastedEditBoxText(std::u16string_view clipboardText);

}  // namespace mirunea
