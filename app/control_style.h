#pragma once

class wxWindow;

// Lets push buttons and edit boxes render unclipped at the small heights of the layouts.
void useCompactControls();
