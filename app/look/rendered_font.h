#pragma once

class wxWindow;

// The character (em) height, in pixels, at which the toolkit renders the window's font on its screen,
// with the desktop's text scale and resolution applied.
double renderedCharacterHeight(const wxWindow& window);
