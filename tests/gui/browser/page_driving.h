#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include <wx/gdicmn.h>

#include <chrono>
#include <optional>
#include <string>

#include "tests/support/toolkit_wait.h"

// Page loads involve the engine's processes; they get far more time than toolkit events.
inline constexpr std::chrono::milliseconds pageTimeout = 30s;

// Runs the script in the view's page, in the page's own script world or the named one, and gives its
// result as text; throws when none comes.
std::string evaluateIn(WebKitWebView* view, const std::string& script, const char* world = nullptr);

// Where a point of a GTK widget of the window is on the screen, its middle when no point is given.
wxPoint screenPointOf(GtkWidget* widget, std::optional<wxPoint> at = std::nullopt);

// A real left click (through the X server, as the pointer gives it) at a point of a GTK widget of the
// window, its middle when no point is given.
void clickRealPointer(GtkWidget* widget, std::optional<wxPoint> at = std::nullopt);
// A real right click at a point of the screen, pressed and released as the user opens a context menu.
void rightClickRealPointer(wxPoint onScreen);

// Whether the Tab counter's mark colours show on the screen over the view, looked at as the user sees
// them: red numbers for the stops on the way, green for the target.
struct MarkColours {
    bool red = false;
    bool green = false;
};
MarkColours markColoursOnScreen(WebKitWebView* view);
