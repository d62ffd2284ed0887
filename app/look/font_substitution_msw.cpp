#include <wx/font.h>
#include <wx/msw/wrapwin.h>

#include "look/font_substitution.h"

void substituteWindowsFonts() {
    // The system has these fonts, or substitutes them itself (FontSubstitutes in the registry).
}

std::string fontFileOfFamily(const char*) {
    // The system keeps no file per family that a program could ask for by name.
    return {};
}

wxFont withWindowsLatinWidths(const wxFont& font) {
    // The Windows fonts themselves.
    return font;
}
