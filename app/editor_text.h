#pragma once

#include <string>
#include <string_view>

class wxTextCtrl;

// Direct access to a multi-line text control's text as UTF-8. The toolkit's own getter copies the whole
// document through another encoding; these read exactly what the control holds, and no more than needed.

// The last `count` characters.
std::string textTail(const wxTextCtrl& editor, int count);

// The whole text.
std::string editorText(const wxTextCtrl& editor);

// Replaces the whole text in one step (one repaint); the caret goes to the start.
void replaceEditorText(wxTextCtrl& editor, std::string_view text);
