#pragma once

#include <wx/dialog.h>

// Shows the program's modal message box (icon wxICON_ERROR or wxICON_WARNING, the text, one "OK") and
// returns when the user has closed it. Windows has its own message box for this; elsewhere it is a
// ProgramMessageBox.
void showProgramMessageBox(const wxString& caption, const wxString& message, long iconStyle);

// A modal message box of the program: an icon (wxICON_ERROR or wxICON_WARNING), the text, and one "OK"
// button at its own width. It belongs to the program rather than to a window, so it names no parent, and
// it comes up in the middle of the display of the window that was active.
class ProgramMessageBox : public wxDialog {
public:
    ProgramMessageBox(const wxString& caption, const wxString& message, long iconStyle);

    int ShowModal() override;

    const wxString& GetMessage() const { return message_; }
    long GetMessageDialogStyle() const { return iconStyle_ | wxOK; }

private:
    wxString message_;
    long iconStyle_;
};
