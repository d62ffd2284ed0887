#pragma once

#include <wx/msw/wrapwin.h>

// Throws mirunea::Exception with the system's text for a failed COM status (mirunea::oleErrorText);
// a success status passes.
void checkOleStatus(HRESULT status);
