#pragma once

class wxButton;
class wxTextCtrl;

// What the About box's controls need from the toolkit beyond what wxWidgets offers.

// Keeps a button's glyph the given number of pixels from its caption; the two stay centred together.
void setGlyphSpacing(wxButton& button, int pixels);

// A borderless edit box shows its text from its very edge, on its background colour throughout.
void showFlat(wxTextCtrl& edit);

// Lines of the memo are as high as the font's character height, as the layout is drawn for.
void useCharacterHeightLines(wxTextCtrl& memo);
