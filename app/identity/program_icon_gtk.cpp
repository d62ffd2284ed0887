/*
 * Looks the icon up in the global XRC resources, which must be loaded first.
 */
#include "identity/program_icon.h"

#include <wx/xrc/xmlres.h>

wxIcon programIcon() {
    return wxXmlResource::Get()->LoadIcon("ProgramIcon");
}
