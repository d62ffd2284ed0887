#pragma once

class wxTextCtrl;

// The address box (Edit1) holds one line: a paste keeps only its first line, as a one-line edit box on
// Windows does. The user's edits can be undone (Ctrl+Z) and redone (Ctrl+Y, Ctrl+Shift+Z), as in the
// script editor; on Windows the system's box has its own undo, a single step that toggles.
void makeAddressBox(wxTextCtrl& edit1);
