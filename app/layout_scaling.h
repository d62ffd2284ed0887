#pragma once

class wxWindow;

// Layouts are designed for 96 pixels per inch and a 12-pixel text height. On a display where the
// window font comes out at another height, every child's place and size, the fonts the children have
// of their own and the window's own size are scaled by measured height / 12.
void scaleLayoutToDisplay(wxWindow& window);

// The text height of the window's font in pixels on this display.
int measuredTextHeight(const wxWindow& window);

// Labels size themselves to their captions in the font they are finally given.
void fitLabelsToCaptions(wxWindow& window);
