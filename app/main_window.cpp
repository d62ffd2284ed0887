#include "main_window.h"

#include <wx/button.h>
#include <wx/xrc/xmlres.h>

#include "about_box.h"
#include "browser_pane.h"
#include "control_style.h"
#include "layout_scaling.h"
#include "mirunea/append_rule.h"
#include "mirunea/palette.h"

TForm1* Form1 = nullptr;

namespace {

// The text control keeps its lines separated by a single LF; files get CR LF at the file boundary.
constexpr std::string_view editorLineBreak = "\n";

wxDEFINE_EVENT(EVT_FORM_CREATE, wxCommandEvent);

template <typename Control>
Control* findControl(wxWindow* parent, const char* name) {
    auto* control = dynamic_cast<Control*>(parent->FindWindow(name));
    if (control == nullptr) throw std::logic_error(std::string("layout lacks control ") + name);
    return control;
}

std::string toUtf8(const wxString& text) { return text.utf8_string(); }

}  // namespace

TForm1::TForm1(const BrowserEngine& engine) {
    wxXmlResource::Get()->LoadFrame(this, nullptr, "Form1");
    wxWindow* clientArea = findControl<wxWindow>(this, "ClientArea");
    browserPane_ = new BrowserPane(this, engine);
    wxXmlResource::Get()->AttachUnknownControl("BrowserPane", browserPane_, clientArea);
    Memo1 = findControl<wxTextCtrl>(clientArea, "Memo1");
    Edit1 = findControl<wxTextCtrl>(clientArea, "Edit1");
    showPermanentScrollBars(*Memo1);
    scaleLayoutToDisplay(*clientArea);
    fitLabelsToCaptions(*clientArea);
    // The client area lies below the menu bar, so its size is applied once the menu bar is attached.
    SetClientSize(clientArea->GetSize());
    BindEvents();

    // The creation handler runs like any other handler, so an error in it reaches the error box.
    wxCommandEvent created(EVT_FORM_CREATE);
    ProcessWindowEvent(created);
}

void TForm1::BindEvents() {
    Bind(EVT_FORM_CREATE, &TForm1::FormCreate, this);
    Bind(wxEVT_BUTTON, &TForm1::Button1Click, this, XRCID("Button1"));
    Bind(wxEVT_BUTTON, &TForm1::Button2Click, this, XRCID("Button2"));
    Bind(wxEVT_BUTTON, &TForm1::Button4Click, this, XRCID("Button4"));
    Bind(wxEVT_BUTTON, &TForm1::Button6Click, this, XRCID("Button6"));
    Bind(wxEVT_BUTTON, &TForm1::Button7Click, this, XRCID("Button7"));
    Bind(wxEVT_BUTTON, &TForm1::Button8Click, this, XRCID("Button8"));
    Bind(wxEVT_BUTTON, &TForm1::Button9Click, this, XRCID("Button9"));
    Bind(wxEVT_BUTTON, &TForm1::Button10Click, this, XRCID("Button10"));
    Bind(wxEVT_BUTTON, &TForm1::Button11Click, this, XRCID("Button11"));
    Bind(wxEVT_BUTTON, &TForm1::Button12Click, this, XRCID("Button12"));
    Bind(wxEVT_BUTTON, &TForm1::Button13Click, this, XRCID("Button13"));
    Bind(wxEVT_BUTTON, &TForm1::Button14Click, this, XRCID("Button14"));
    Bind(wxEVT_BUTTON, &TForm1::Button15Click, this, XRCID("Button15"));
    Bind(wxEVT_BUTTON, &TForm1::Button16Click, this, XRCID("Button16"));
    Bind(wxEVT_MENU, &TForm1::About1Click, this, XRCID("About1"));

    for (wxWindow* child : findControl<wxWindow>(this, "ClientArea")->GetChildren()) {
        if (dynamic_cast<wxButton*>(child) != nullptr) child->Bind(wxEVT_KEY_DOWN, &TForm1::MoveFocusWithArrowKeys, this);
    }
}

void TForm1::FormCreate(wxCommandEvent&) {
    Memo1->Clear();
    Edit1->Clear();
}

void TForm1::AppendScriptLine(std::string_view line) {
    // Only the last character decides where the line goes, so the cost does not grow with the script.
    const wxTextPos end = Memo1->GetLastPosition();
    const bool atLineStart = end == 0 || Memo1->GetRange(end - 1, end) == editorLineBreak.data();
    Memo1->SetInsertionPointEnd();
    Memo1->WriteText(wxString::FromUTF8(mirunea::textToAppend(line, atLineStart, editorLineBreak)));
}

void TForm1::AppendPaletteLine(std::string_view control) { AppendScriptLine(mirunea::paletteLine(control)); }

void TForm1::Button1Click(wxCommandEvent&) {
    for (std::string_view line : mirunea::headerTemplate) AppendScriptLine(line);
}

void TForm1::Button2Click(wxCommandEvent&) { AppendScriptLine(mirunea::taiOpenLine(toUtf8(Edit1->GetValue()))); }

// The address goes to the pane as typed; the address box never follows the page.
void TForm1::Button4Click(wxCommandEvent&) { browserPane_->LoadBypassingCaches(toUtf8(Edit1->GetValue())); }

void TForm1::Button6Click(wxCommandEvent&) { AppendPaletteLine("Button6"); }
void TForm1::Button7Click(wxCommandEvent&) { AppendPaletteLine("Button7"); }
void TForm1::Button15Click(wxCommandEvent&) { AppendPaletteLine("Button15"); }
void TForm1::Button8Click(wxCommandEvent&) { AppendPaletteLine("Button8"); }
void TForm1::Button9Click(wxCommandEvent&) { AppendPaletteLine("Button9"); }
void TForm1::Button10Click(wxCommandEvent&) { AppendPaletteLine("Button10"); }
void TForm1::Button11Click(wxCommandEvent&) { AppendPaletteLine("Button11"); }
void TForm1::Button12Click(wxCommandEvent&) { AppendPaletteLine("Button12"); }
void TForm1::Button13Click(wxCommandEvent&) { AppendPaletteLine("Button13"); }
void TForm1::Button14Click(wxCommandEvent&) { AppendPaletteLine("Button14"); }
void TForm1::Button16Click(wxCommandEvent&) { AppendPaletteLine("Button16"); }

void TForm1::About1Click(wxCommandEvent&) { AboutBox->ShowModal(); }

void TForm1::MoveFocusWithArrowKeys(wxKeyEvent& event) {
    // A push button has no use for the arrow keys; they walk the tab order instead of GTK's geometric order.
    if (event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    switch (event.GetKeyCode()) {
        case WXK_LEFT:
        case WXK_UP:
            static_cast<wxWindow*>(event.GetEventObject())->Navigate(wxNavigationKeyEvent::IsBackward);
            break;
        case WXK_RIGHT:
        case WXK_DOWN:
            static_cast<wxWindow*>(event.GetEventObject())->Navigate(wxNavigationKeyEvent::IsForward);
            break;
        default:
            event.Skip();
    }
}
