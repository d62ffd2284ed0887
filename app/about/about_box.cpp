#include "about/about_box.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "about/about_box_native.h"
#include "about/about_notice.h"
#include "core/look/window_placement.h"
#include "identity/program_icon.h"
#include "look/bevel.h"
#include "look/edit_box_keys.h"
#include "look/find_control.h"
#include "look/layout_scaling.h"
#include "look/window_frame.h"

TAboutBox* AboutBox = nullptr;

// The web-address fields: read-only, yet Tab still reaches them so that their text can be selected and
// copied. Some toolkits leave a read-only one-line field out of the tab order.
class ReadOnlyField : public wxTextCtrl {
public:
    bool AcceptsFocusFromKeyboard() const override { return wxControl::AcceptsFocusFromKeyboard(); }

private:
    wxDECLARE_DYNAMIC_CLASS(ReadOnlyField);
};
wxIMPLEMENT_DYNAMIC_CLASS(ReadOnlyField, wxTextCtrl);

namespace {

// Pixels between BitBtn1's glyph and its caption.
constexpr int glyphToCaption = 4;

// The picture is drawn stretched over the whole control.
void stretchToControl(wxStaticBitmap& image) {
    wxImage picture = image.GetBitmap().ConvertToImage();
    const wxSize size = image.GetSize();
    picture.Rescale(size.x, size.y, wxIMAGE_QUALITY_NEAREST);
    image.SetBitmap(wxBitmap(picture));
}

// The screen the main window is on; where there is only one, the only one.
wxRect screenOfMainWindow() {
    const wxWindow* mainWindow = wxTheApp->GetTopWindow();
    const int display = mainWindow != nullptr ? wxDisplay::GetFromWindow(mainWindow) : wxNOT_FOUND;
    return wxDisplay(display != wxNOT_FOUND ? static_cast<unsigned>(display) : 0u).GetGeometry();
}

}  // namespace

TAboutBox::TAboutBox() {
    wxXmlResource::Get()->LoadDialog(this, nullptr, "AboutBox");
    SetIcon(programIcon());
    scaleLayoutToDisplay(*this);
    OKButton = findControl<wxButton>(this, "OKButton");
    BitBtn1 = findControl<wxButton>(this, "BitBtn1");
    BitBtn1->SetBitmapDisabled(wxXmlResource::Get()->LoadBitmap("BitBtn1Disabled"));
    auto* Panel2 = findControl<wxWindow>(this, "Panel2");

    drawLoweredRaisedBevels(*Panel2);
    setGlyphSpacing(*BitBtn1, glyphToCaption);
    for (const char* edit : {"Edit1", "Edit2"}) showFlat(*findControl<wxTextCtrl>(Panel2, edit));
    findControl<wxTextCtrl>(Panel2, "Memo2")->SetValue(aboutNotice());
    for (const char* memo : {"Memo1", "Memo2"}) {
        useCharacterHeightLines(*findControl<wxTextCtrl>(Panel2, memo));
        // Enter closes the box from the buttons and the one-line fields only.
        keepEnterKey(*findControl<wxTextCtrl>(Panel2, memo));
    }
    for (const char* edit : {"Edit1", "Edit2", "Memo1", "Memo2"})
        keepArrowKeys(*findControl<wxWindow>(Panel2, edit));
    stretchToControl(*findControl<wxStaticBitmap>(Panel2, "Image1"));
    fitLabelsToCaptions(*Panel2);
    // Edit2 is stacked above Edit1, so it follows it in the layout, yet it is tabbed to first.
    findControl<wxWindow>(Panel2, "Edit2")->MoveBeforeInTabOrder(findControl<wxWindow>(Panel2, "Edit1"));

    // Esc does nothing; the close box still closes with Cancel.
    SetEscapeId(wxID_NONE);
    // Every showing starts on the covered button, wherever the focus was when the box last closed.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        OKButton->SetFocus();
        event.Skip();
    });
    Bind(wxEVT_BUTTON, &TAboutBox::CloseWithOK, this, OKButton->GetId());
    Bind(wxEVT_BUTTON, &TAboutBox::CloseWithOK, this, BitBtn1->GetId());
}

int TAboutBox::ShowModal() {
    if (placed_) {
        Move(lastPosition_);
    } else {
        // The outer window is centred; before its first showing only the window manager knows its frame.
        const wxRect screen = screenOfMainWindow();
        const wxSize outerSize = GetClientSize() + frameAround(*this);
        const mirunea::ScreenPoint place =
            mirunea::placeWithinNotAboveOrLeft({screen.x, screen.y, screen.width, screen.height}, outerSize.x,
                                               outerSize.y, mirunea::VerticalShare::Even);
        Move(place.x, place.y);
        placed_ = true;
    }
    const int result = wxDialog::ShowModal();
    lastPosition_ = GetPosition();
    // The main window is active again, whether or not a window manager would see to it.
    if (wxWindow* mainWindow = wxTheApp->GetTopWindow(); mainWindow != nullptr && mainWindow != this) {
        mainWindow->Raise();
    }
    return result;
}

void TAboutBox::CloseWithOK(wxCommandEvent&) {
    EndModal(wxID_OK);
}
