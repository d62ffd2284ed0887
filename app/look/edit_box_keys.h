#pragma once

class wxWindow;

// Only push buttons pass the arrow keys on as focus moves. An edit box, and the browser pane, keep them
// even where they have nothing to do with them: at the first or last line, or with no page shown.
void keepArrowKeys(wxWindow& control);

// Enter in a multi-line edit box is the box's own, read-only or not: it never presses a default button.
void keepEnterKey(wxWindow& multiLineEditBox);
