#include <wx/app.h>

#include "shell/application.h"

wxIMPLEMENT_APP_NO_MAIN(Application);

int main(int, char** argv) {
    // Command-line arguments have no effect: neither GTK nor wxWidgets gets to see them.
    int argc = 1;
    char* programOnly[] = {argv[0], nullptr};
    wxEntry(argc, programOnly);
    return 0;
}
