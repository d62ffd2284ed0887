#pragma once

#include <wx/dialog.h>

// The modal About box, created hidden at start-up and shown from the Help menu.
class TAboutBox : public wxDialog {
public:
    TAboutBox();
};

// The About box, once start-up has created it.
extern TAboutBox* AboutBox;
