#pragma once

#include <wx/dialog.h>
#include <wx/gdicmn.h>

class wxButton;

// The modal About box, created hidden at start-up and shown from the Help menu. It closes with OK from
// either button or Enter, with Cancel from the close box, and never with Esc.
class TAboutBox : public wxDialog {
public:
    TAboutBox();

    // The first showing is centred on the main window's display; later ones come back where the box was
    // last closed. Focus always starts on the covered OKButton, so Enter closes at once.
    int ShowModal() override;

private:
    void CloseWithOK(wxCommandEvent& event);

    wxButton* OKButton;
    wxButton* BitBtn1;
    bool placed_ = false;
    wxPoint lastPosition_;
};

// The About box, once start-up has created it.
extern TAboutBox* AboutBox;
