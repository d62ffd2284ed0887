#pragma once

class wxWindow;

// Lets push buttons and edit boxes render unclipped at the small heights of the layouts.
void useCompactControls();

// Keeps a scrolling control's scroll bars on screen instead of overlaying them only while scrolling.
void showPermanentScrollBars(wxWindow& scrollingControl);
