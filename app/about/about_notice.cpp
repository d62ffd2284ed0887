/*
 * Puts this system's credits between the shared terms and the closing line; each piece ends its
 * own last line, so none run together.
 */
#include "about/about_notice.h"

wxString aboutNotice() {
    return wxS("This program is free of charge and free to use.\n"
               "It comes WITHOUT ANY WARRANTY; use it at your own risk.\n"
               "The author is not liable for any damage arising from its use.\n"
               "wxWidgets: Copyright (C) the wxWidgets developers,\n"
               "used under the wxWindows Library Licence, Version 3.1.\n") +
           creditsOfThisBuild() + wxS("See each project's licence for the full terms.\n");
}
