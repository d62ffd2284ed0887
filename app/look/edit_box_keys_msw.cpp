#include "look/edit_box_keys.h"

// The system's edit boxes ask for the arrow keys themselves (WM_GETDLGCODE), so the window's keyboard
// interface never moves the focus away from them with an arrow.
void keepArrowKeys(wxWindow&) {}

// wxWidgets makes every multi-line edit box one that keeps Enter (ES_WANTRETURN), so Enter there never
// reaches a default button.
void keepEnterKey(wxWindow&) {}
