#pragma once

class wxWindow;

// Lets push buttons and edit boxes render unclipped at the small sizes of the layouts, and draws the menus
// in the window font.
void useCompactControls();

// Keeps a scrolling control's scroll bars on screen instead of overlaying them only while scrolling.
void showPermanentScrollBars(wxWindow& scrollingControl);
