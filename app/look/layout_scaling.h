#pragma once

class wxWindow;

// Layouts are designed for 96 pixels per inch and a 12-pixel text height. On a display where the
// window font comes out at another height, every control's place and size and the window's client size
// are scaled by measured height / 12.
void scaleLayoutToDisplay(wxWindow& window);

// A window's place in its layout is in screen pixels, the same on every display.
void placeAsDesigned(wxWindow& topLevelWindow);

// Labels size themselves to their captions in the font they are finally given; a caption of half-width
// characters alone is drawn at the Windows font's widths (see withWindowsLatinWidths).
void fitLabelsToCaptions(wxWindow& window);
