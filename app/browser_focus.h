#pragma once

class wxWindow;

// The browser pane uses Tab itself to walk through the page's links and fields, and hands the focus on
// in the window's tab order at either end of the page. Without a page the engine would keep Tab to
// itself; then the pane passes it on at once.
void passFocusOnAtPageEnds(wxWindow& browserPane);
