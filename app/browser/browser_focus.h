#pragma once

class BrowserPane;
class wxTopLevelWindow;

// The browser pane takes the focus in the window's tab order. With a page, the engine uses Tab itself to
// walk through the page's links and fields and hands the focus on at either end; without one, the pane
// passes Tab on at once.
void passFocusOnAtPageEnds(BrowserPane& browserPane, wxTopLevelWindow& window);
