#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "core/look/window_placement.h"
#include "shell/message_box.h"

namespace {

constexpr int margin = 12;
// Longer messages, long paths above all, wrap at this width in pixels.
constexpr int longestLine = 480;

// The display of the active window; with none active, the main window's; else the first.
wxRect displayOfActiveWindow() {
    const wxWindow* active = wxGetActiveWindow();
    if (active == nullptr) active = wxTheApp->GetTopWindow();
    const int display = active != nullptr ? wxDisplay::GetFromWindow(active) : wxNOT_FOUND;
    return wxDisplay(display != wxNOT_FOUND ? static_cast<unsigned>(display) : 0u).GetGeometry();
}

}  // namespace

ProgramMessageBox::ProgramMessageBox(const wxString& caption, const wxString& message, long iconStyle)
    : wxDialog(nullptr, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxDIALOG_NO_PARENT),
      message_(message),
      iconStyle_(iconStyle) {
    const wxArtID icon = (iconStyle & wxICON_ERROR) != 0 ? wxART_ERROR : wxART_WARNING;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(icon, wxART_MESSAGE_BOX)), 0,
             wxRIGHT | wxALIGN_CENTER_VERTICAL, margin);
    auto* text = new wxStaticText(this, wxID_ANY, wxString());
    // The message as it stands: an "&" in a file name is no access letter.
    text->SetLabelText(message);
    text->Wrap(longestLine);
    row->Add(text, 1, wxALIGN_CENTER_VERTICAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(row, 1, wxALL | wxEXPAND, margin);
    box->Add(ok, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, margin);
    SetSizerAndFit(box);
    // Enter, Esc and the close box all mean the one answer there is.
    SetEscapeId(wxID_OK);
}

void showProgramMessageBox(const wxString& caption, const wxString& message, long iconStyle) {
    ProgramMessageBox box(caption, message, iconStyle);
    box.ShowModal();
}

int ProgramMessageBox::ShowModal() {
    const wxRect display = displayOfActiveWindow();
    const mirunea::ScreenPoint place =
        mirunea::placeWithin({display.x, display.y, display.width, display.height}, GetSize().x, GetSize().y,
                             mirunea::VerticalShare::Even);
    Move(place.x, place.y);
    FindWindow(wxID_OK)->SetFocus();
    return wxDialog::ShowModal();
}
