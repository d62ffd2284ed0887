#include "look/layout_scaling.h"

#include <wx/gdicmn.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>

#include "look/font_substitution.h"
#include "look/rendered_font.h"

namespace {

constexpr int designedTextHeight = 12;

int scaled(int value, int measured) {
    return static_cast<int>(std::lround(static_cast<double>(value) * measured / designedTextHeight));
}

// The layout's own numbers. Where the toolkit takes layouts for resolution-independent pixels (Windows),
// it has already multiplied them by the display's resolution / 96; the rule here replaces that.
wxRect designedRect(const wxWindow& window) {
    return {window.ToDIP(window.GetPosition()), window.ToDIP(window.GetSize())};
}

void scaleControls(wxWindow& parent, int measured) {
    for (wxWindow* child : parent.GetChildren()) {
        const wxRect rect = designedRect(*child);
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
    const wxSize size = window.ToDIP(window.GetClientSize());
    window.SetClientSize(scaled(size.x, measured), scaled(size.y, measured));
}

void placeAsDesigned(wxWindow& topLevelWindow) {
    topLevelWindow.Move(topLevelWindow.ToDIP(topLevelWindow.GetPosition()));
}

void fitLabelsToCaptions(wxWindow& window) {
    for (wxWindow* child : window.GetChildren()) {
        if (dynamic_cast<wxStaticText*>(child) == nullptr) continue;
        const wxString caption = child->GetLabel();
        if (std::all_of(caption.begin(), caption.end(), [](wxUniChar c) { return c.IsAscii(); }))
            child->SetFont(withWindowsLatinWidths(child->GetFont()));
        // Measured from the font rather than asked of the native label, whose style may not be updated yet.
        child->SetSize(child->GetTextExtent(caption));
    }
}
