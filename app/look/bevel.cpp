/*
 * Draws a panel's border from its paint event, reading the system colours anew on each repaint.
 */
#include "look/bevel.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/window.h>

namespace {

// Top and left edges in one colour, bottom and right in the other.
void drawBevel(wxDC& dc, const wxRect& rect, const wxColour& topLeft, const wxColour& bottomRight) {
    dc.SetPen(wxPen(topLeft));
    dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetLeft(), rect.GetTop());
    // DrawLine leaves out its end point, so + 1 covers the top right corner: from left 0 to right
    // 9 it paints pixels 0 to 9.
    dc.DrawLine(rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetTop());
    dc.SetPen(wxPen(bottomRight));
    dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetRight(), rect.GetBottom());
    dc.DrawLine(rect.GetRight(), rect.GetBottom(), rect.GetRight(), rect.GetTop());
}

}  // namespace

void drawLoweredRaisedBevels(wxWindow& panel) {
    panel.Bind(wxEVT_PAINT, [&panel](wxPaintEvent&) {
        wxPaintDC dc(&panel);
        const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
        const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
        const wxRect outer(panel.GetClientSize());
        drawBevel(dc, outer, shadow, highlight);
        // Deflating a copy by 1 turns 100x50 at (0, 0) into 98x48 at (1, 1), just inside the outer
        // bevel.
        drawBevel(dc, wxRect(outer).Deflate(1), highlight, shadow);
    });
}
