#include "about/about_notice.h"

wxString creditsOfThisBuild() {
    // Pages are shown by WebKitGTK, which the program links to as a shared library.
    return wxS(
        "WebKitGTK: Copyright (C) the WebKitGTK developers,\n"
        "used under the GNU LGPL 2.1 and BSD-style licences.\n"
        "Their source code is available from webkitgtk.org, and\n"
        "you may use the program with a modified build of it.\n"
        "GTK and GLib are likewise used under the GNU LGPL.\n");
}
