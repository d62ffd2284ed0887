#include "layout_scaling.h"

#include <wx/gdicmn.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include <cmath>

#include "rendered_font.h"

namespace {

constexpr int designedTextHeight = 12;

int scaled(int value, int measured) {
    return static_cast<int>(std::lround(static_cast<double>(value) * measured / designedTextHeight));
}

void scaleControls(wxWindow& parent, int measured) {
    for (wxWindow* child : parent.GetChildren()) {
        const wxRect rect = child->GetRect();
        child->SetSize(scaled(rect.x, measured), scaled(rect.y, measured), scaled(rect.width, measured),
                       scaled(rect.height, measured));
        scaleControls(*child, measured);
    }
}

}  // namespace

void scaleLayoutToDisplay(wxWindow& window) {
    // The character height, as a Windows font's cell height is: the stand-in fonts' line box is a pixel
    // taller than their characters only because ascent and descent are rounded separately.
    const int measured = static_cast<int>(std::lround(renderedCharacterHeight(window)));
    if (measured == designedTextHeight || measured <= 0) return;
    // Fonts are given in points, so the toolkit has already scaled every font, the controls' own ones too.
    scaleControls(window, measured);
    const wxSize size = window.GetClientSize();
    window.SetClientSize(scaled(size.x, measured), scaled(size.y, measured));
}

void fitLabelsToCaptions(wxWindow& window) {
    for (wxWindow* child : window.GetChildren()) {
        if (dynamic_cast<wxStaticText*>(child) == nullptr) continue;
        // Measured from the font rather than asked of the native label, whose style may not be updated yet.
        child->SetSize(child->GetTextExtent(child->GetLabel()));
    }
}
