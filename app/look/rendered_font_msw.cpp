#include <wx/dcclient.h>
#include <wx/window.h>

#include "look/rendered_font.h"

double renderedCharacterHeight(const wxWindow& window) {
    // The font was created for the display's resolution; its character height is the cell height less
    // the internal leading, as the layouts' 12 pixels are.
    wxClientDC dc(const_cast<wxWindow*>(&window));
    dc.SetFont(window.GetFont());
    const wxFontMetrics metrics = dc.GetFontMetrics();
    return metrics.height - metrics.internalLeading;
}
