#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include <wx/gdicmn.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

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

// A rectangle in the view's coordinates, which are the page's CSS pixels there: right and bottom outside.
struct ViewRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
// Each mark shown over the view, as the user sees it: a patch of a mark's red or green fill (the
// target's thin outline is none).
struct MarkOnScreen {
    ViewRect box;
    bool target = false;
};
std::vector<MarkOnScreen> marksOnScreen(WebKitWebView* view);
// The border boxes of the main frame's elements the selector finds, each named by its id.
struct ElementBox {
    std::string id;
    ViewRect box;
};
std::vector<ElementBox> elementBoxesIn(WebKitWebView* view, const std::string& selector);
// Each mark over one of the elements' boxes, one line each.
std::string marksOver(const std::vector<MarkOnScreen>& marks, const std::vector<ElementBox>& elements);
// What is wrong with the marks as the user sees them: a mark over one of the elements' boxes, or an element
// wholly in the view without a mark right beside it (at most `near` pixels from its box); one line each.
std::string marksBesideTheirElements(const std::vector<MarkOnScreen>& marks,
                                     const std::vector<ElementBox>& elements, int viewHeight, int near = 12);
