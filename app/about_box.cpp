/*
 * Builds the dialog from XRC resources, which must be loaded before construction.
 */
#include "about_box.h"

#include <wx/xrc/xmlres.h>

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox() { wxXmlResource::Get()->LoadDialog(this, nullptr, "AboutBox"); }
