#include "about/about_notice.h"

wxString creditsOfThisBuild() {
    // Pages are shown by the system's WebBrowser control; the libraries named here are linked in whole.
    return wxS(
        "Web pages are shown by the WebBrowser control, a part\n"
        "of Windows itself: nothing of it is included here.\n"
        "libpng, zlib, Expat and the MinGW-w64 runtime are\n"
        "built in, each used under its own permissive licence;\n"
        "the C++ library under the GCC Runtime Library Exception.\n");
}
