#pragma once

#include <wx/nativewin.h>

class BrowserEngine;

// The browser pane: the engine's web view as a child control, starting with no page.
class BrowserPane : public wxNativeWindow {
public:
    BrowserPane(wxWindow* parent, const BrowserEngine& engine);
};
