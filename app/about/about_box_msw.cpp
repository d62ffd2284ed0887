#include <wx/button.h>
#include <wx/msw/wrapwin.h>
#include <wx/textctrl.h>

#include "about/about_box_native.h"

void setGlyphSpacing(wxButton& button, int pixels) {
    // The system's button keeps the image list's right margin between glyph and caption.
    button.SetBitmapMargins(pixels, 0);
}

void showFlat(wxTextCtrl& edit) {
    // A borderless edit box still keeps a margin of its own inside the border it does not draw.
    ::SendMessageW(static_cast<HWND>(edit.GetHWND()), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
}

void useCharacterHeightLines(wxTextCtrl&) {
    // The system's edit box already spaces its lines by the font's cell height.
}
