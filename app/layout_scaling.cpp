#include "layout_scaling.h"

#include <wx/gdicmn.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include <cmath>

namespace {

constexpr int designedTextHeight = 12;

int scaled(int value, int measured) {
    return static_cast<int>(std::lround(static_cast<double>(value) * measured / designedTextHeight));
}

}  // namespace

int measuredTextHeight(const wxWindow& window) {
    // The character (em) height, as the Windows fonts' cell height is: a stand-in font's line box can be a
    // pixel taller only because its ascent and descent are rounded separately.
    const double pointsToPixels = wxGetDisplayPPI().y / 72.0;
    return static_cast<int>(std::lround(window.GetFont().GetFractionalPointSize() * pointsToPixels));
}

void scaleLayoutToDisplay(wxWindow& window) {
    // Fonts are given in points, so the toolkit has already scaled them to the display's pixels per inch.
    const int measured = measuredTextHeight(window);
    if (measured == designedTextHeight) return;
    for (wxWindow* child : window.GetChildren()) {
        const wxRect rect = child->GetRect();
        child->SetSize(scaled(rect.x, measured), scaled(rect.y, measured), scaled(rect.width, measured),
                       scaled(rect.height, measured));
        if (child->GetFont() != window.GetFont()) {
            wxFont font = child->GetFont();
            font.SetFractionalPointSize(font.GetFractionalPointSize() * measured / designedTextHeight);
            child->SetFont(font);
        }
    }
    const wxSize size = window.GetSize();
    window.SetSize(scaled(size.x, measured), scaled(size.y, measured));
}

void fitLabelsToCaptions(wxWindow& window) {
    for (wxWindow* child : window.GetChildren()) {
        if (dynamic_cast<wxStaticText*>(child) == nullptr) continue;
        // Measured from the font rather than asked of the native label, whose style may not be updated yet.
        child->SetSize(child->GetTextExtent(child->GetLabel()));
    }
}
