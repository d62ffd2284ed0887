#pragma once

class wxWindow;

// Gives the panel a 1-pixel lowered outer bevel around a 1-pixel raised inner one, drawn along its edge.
void drawLoweredRaisedBevels(wxWindow& panel);
