#pragma once

#include <string>

class wxTextCtrl;

// The last `count` characters of a multi-line text control's text, as UTF-8, read without copying the
// rest: the toolkit's whole-text getter copies the whole document.
std::string textTail(const wxTextCtrl& editor, int count);
