#pragma once

class wxWindow;

// Lets push buttons and edit boxes render unclipped at the small sizes of the layouts, and draws the menus
// in the window font.
void useCompactControls();
