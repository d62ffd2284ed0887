#include "shell/main_window.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include "about/about_box.h"
#include "browser/browser_focus.h"
#include "browser/browser_pane.h"
#include "core/errors/nul_notice.h"
#include "core/script/palette.h"
#include "core/script_file/readable_path.h"
#include "core/script_file/script_file.h"
#include "editor/address_box.h"
#include "editor/file_drop.h"
#include "identity/program_icon.h"
#include "look/edit_box_keys.h"
#include "look/find_control.h"
#include "look/layout_scaling.h"
#include "shell/error_box.h"
#include "shell/menu_drop_down.h"

// Still null while the constructor and FormCreate run, since start-up assigns it only when the
// constructor has returned. It is null again once the window has been closed.
TForm1* Form1 = nullptr;

namespace {

// Counted from zero at the left of the menu bar, so it must change if a menu is put before File in
// the layout.
constexpr size_t fileMenuPosition = 0;

wxDEFINE_EVENT(EVT_FORM_CREATE, wxCommandEvent);
wxDEFINE_EVENT(EVT_FILE_MENU_CLICK, wxCommandEvent);
wxDEFINE_EVENT(EVT_FILES_DROPPED, wxCommandEvent);

}  // namespace

TForm1::TForm1(const BrowserEngine& engine) {
    wxXmlResource::Get()->LoadFrame(this, nullptr, "Form1");
    placeAsDesigned(*this);
    SetIcon(programIcon());
    wxWindow* clientArea = findControl<wxWindow>(this, "ClientArea");
    browserPane_ = new BrowserPane(this, engine);
    browserPane_->SetName("BrowserPane");
    passFocusOnAtPageEnds(*browserPane_, *this);
    wxXmlResource::Get()->AttachUnknownControl("BrowserPane", browserPane_, clientArea);
    Memo1 = findControl<wxTextCtrl>(clientArea, "Memo1");
    Edit1 = findControl<wxTextCtrl>(clientArea, "Edit1");
    makeAddressBox(*Edit1);
    scriptEditor_ = std::make_unique<ScriptEditor>(*Memo1);
    browserPane_->OfferPageKeys({[this] { return Edit1->GetValue().utf8_string(); },
                                 [this] { return scriptEditor_->Text(); },
                                 [this](const std::string& line) { AppendScriptLine(line); },
                                 [this] { return scriptEditor_->CaretLine(); },
                                 [this](int lineNumber) { scriptEditor_->SelectLine(lineNumber); }});
    SaveDialog1 = std::make_unique<ScriptFileDialog>(this, ScriptFileDialog::Purpose::Save);
    OpenDialog1 = std::make_unique<ScriptFileDialog>(this, ScriptFileDialog::Purpose::Open);
    scaleLayoutToDisplay(*clientArea);
    fitLabelsToCaptions(*clientArea);
    // The client area lies below the menu bar, so its size is applied once the menu bar is attached.
    SetClientSize(clientArea->GetSize());
    BindEvents(*clientArea);
    // The first control in tab order has the focus when the window first appears.
    browserPane_->SetFocus();

    // The creation handler runs like any other handler, so an error in it reaches the error box.
    wxCommandEvent created(EVT_FORM_CREATE);
    ProcessWindowEvent(created);
}

// Button and menu events travel up from the control to the frame, so one Bind here with the
// control's layout id is enough.
void TForm1::BindEvents(wxWindow& clientArea) {
    Bind(EVT_FORM_CREATE, &TForm1::FormCreate, this);
    Bind(wxEVT_BUTTON, &TForm1::Button1Click, this, XRCID("Button1"));
    Bind(wxEVT_BUTTON, &TForm1::Button2Click, this, XRCID("Button2"));
    Bind(wxEVT_BUTTON, &TForm1::Button3Click, this, XRCID("Button3"));
    Bind(wxEVT_BUTTON, &TForm1::Button4Click, this, XRCID("Button4"));
    Bind(wxEVT_BUTTON, &TForm1::Button5Click, this, XRCID("Button5"));
    Bind(wxEVT_MENU_OPEN, &TForm1::RaiseMenuClick, this);
    Bind(EVT_FILE_MENU_CLICK, &TForm1::Button5Click, this);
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
    Bind(EVT_FILES_DROPPED, &TForm1::Memo1DragDrop, this);
    // Dispatched as an event, so that an error reaches the error box.
    whenFilesDropped(*Memo1, [this](std::vector<std::filesystem::path> files) {
        // The event carries no paths, so they wait in this member. ProcessWindowEvent calls
        // Memo1DragDrop before it returns, which reads them at once.
        droppedFiles_ = std::move(files);
        wxCommandEvent dropped(EVT_FILES_DROPPED);
        ProcessWindowEvent(dropped);
    });

    // Key events, unlike clicks, do not travel up to the parent, so each button needs its own
    // binding. Only direct children of the client area are visited; a button nested deeper would
    // be missed.
    for (wxWindow* child : clientArea.GetChildren()) {
        if (dynamic_cast<wxButton*>(child) != nullptr)
            child->Bind(wxEVT_KEY_DOWN, &TForm1::MoveFocusWithArrowKeys, this);
        if (dynamic_cast<wxTextCtrl*>(child) != nullptr) keepArrowKeys(*child);
    }
    keepArrowKeys(*browserPane_);
}

void TForm1::FormCreate(wxCommandEvent&) {
    scriptEditor_->Clear();
    Edit1->Clear();
}

void TForm1::AppendScriptLine(std::string_view line) {
    scriptEditor_->AppendLine(line);
}

void TForm1::AppendPaletteLine(mirunea::Command command) {
    browserPane_->PaletteLineComing();
    AppendScriptLine(mirunea::paletteLine(command));
}

void TForm1::Button1Click(wxCommandEvent&) {
    browserPane_->PaletteLineComing();
    for (std::string_view line : mirunea::headerTemplate) AppendScriptLine(line);
}

void TForm1::Button2Click(wxCommandEvent&) {
    browserPane_->PaletteLineComing();
    AppendScriptLine(mirunea::taiOpenLine(Edit1->GetValue().utf8_string()));
}

// The address goes to the pane as typed; the address box never follows the page.
void TForm1::Button4Click(wxCommandEvent&) {
    browserPane_->LoadBypassingCaches(Edit1->GetValue().utf8_string());
}

void TForm1::Button6Click(wxCommandEvent&) {
    AppendPaletteLine(mirunea::Command::tab);
}
void TForm1::Button7Click(wxCommandEvent&) {
    AppendPaletteLine(mirunea::Command::altEnter);
}
void TForm1::Button15Click(wxCommandEvent&) {
    AppendPaletteLine(mirunea::Command::taiMail);
}
void TForm1::Button8Click(wxCommandEvent&) {
    AppendPaletteLine(mirunea::Command::shiftTab);
}
void TForm1::Button9Click(wxCommandEvent&) {
    AppendPaletteLine(mirunea::Command::space);
}
void TForm1::Button10Click(wxCommandEvent&) {
    AppendPaletteLine(mirunea::Command::down);
}
void TForm1::Button11Click(wxCommandEvent&) {
    AppendPaletteLine(mirunea::Command::taiId);
}
void TForm1::Button12Click(wxCommandEvent&) {
    AppendPaletteLine(mirunea::Command::taiPass);
}
void TForm1::Button13Click(wxCommandEvent&) {
    AppendPaletteLine(mirunea::Command::taiRandom);
}
void TForm1::Button14Click(wxCommandEvent&) {
    AppendPaletteLine(mirunea::Command::taiGetText);
}
void TForm1::Button16Click(wxCommandEvent&) {
    AppendPaletteLine(mirunea::Command::wait);
}

// Cancelling changes nothing. The first save without an earlier load passes null; later ones pass
// the record of the last load or save. If saveScript throws, the assignment is not reached and the
// old record stays.
void TForm1::Button3Click(wxCommandEvent&) {
    const auto path = SaveDialog1->Choose();
    if (!path) return;
    lastFileContent_ =
        mirunea::saveScript(*path, scriptEditor_->Text(), lastFileContent_ ? &*lastFileContent_ : nullptr);
}

void TForm1::Button5Click(wxEvent&) {
    const auto path = OpenDialog1->Choose();
    if (!path) return;
    LoadScriptFile(*path);
}

void TForm1::Memo1DragDrop(wxCommandEvent&) {
    LoadScriptFile(fileToLoad(droppedFiles_));
}

// Reading comes first, so an error there leaves both the editor and lastFileContent_ as they were.
// The editor takes the text before the move empties the local script, and the warning comes last,
// when the load is complete.
void TForm1::LoadScriptFile(const std::filesystem::path& path) {
    mirunea::LoadedScript script = mirunea::loadScript(path, ScriptEditor::largestFile);
    scriptEditor_->Load(script.text);
    lastFileContent_ = std::move(script);
    TellWhatWasNotLoaded(*lastFileContent_, path);
}

void TForm1::TellWhatWasNotLoaded(const mirunea::LoadedScript& script, const std::filesystem::path& path) {
    // Tests whether an offset is present, not its value, so a NUL at offset 0 still brings the
    // warning.
    if (!script.nulOffset) return;
    showWarningBox(mirunea::fileCutAtNulNotice(mirunea::readablePath(path), *script.nulOffset));
}

void TForm1::RaiseMenuClick(wxMenuEvent& event) {
    // Opening the File menu's drop-down is that menu's click: it runs the load command first.
    if (event.GetMenu() == GetMenuBar()->GetMenu(fileMenuPosition) && !reopeningFileMenu_) {
        clickBeforeDropDownShows(*this, [this] { LoadFromFileMenu(); });
    }
}

// On GTK this runs after the menu has opened: the drop-down is closed, the file dialog runs, and
// the drop-down is opened again. On Windows it runs inside the opening, and the two drop-down
// calls do nothing. Cancelling the dialog still leads to the open menu.
void TForm1::LoadFromFileMenu() {
    wxMenu& fileMenu = *GetMenuBar()->GetMenu(fileMenuPosition);
    closeDropDowns(fileMenu);
    // Dispatched as an event, so that an error reaches the error box and the drop-down still opens.
    wxCommandEvent click(EVT_FILE_MENU_CLICK);
    ProcessWindowEvent(click);
    // Reopening raises the menu-open event again. The first opening finds the flag false and
    // loads, the second finds it true and does not, and the reset lets the user's next opening
    // load again.
    reopeningFileMenu_ = true;
    openDropDown(fileMenu);
    reopeningFileMenu_ = false;
}

void TForm1::About1Click(wxCommandEvent&) {
    // The same box is shown each time; closing it only hides it, and Application destroys it at
    // the end.
    AboutBox->ShowModal();
}

void TForm1::MoveFocusWithArrowKeys(wxKeyEvent& event) {
    // A push button has no use for the arrow keys; they walk the tab order instead of GTK's geometric order.
    if (event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    switch (event.GetKeyCode()) {
        case WXK_LEFT:
        case WXK_UP:
            // Left or Up acts like Shift+Tab, Right or Down like Tab. Without Skip the key stops
            // here, so GTK does not move the focus a second time.
            static_cast<wxWindow*>(event.GetEventObject())->Navigate(wxNavigationKeyEvent::IsBackward);
            break;
        case WXK_RIGHT:
        case WXK_DOWN:
            static_cast<wxWindow*>(event.GetEventObject())->Navigate(wxNavigationKeyEvent::IsForward);
            break;
        default:
            // Other keys, such as Space and Enter, must go on to the button or it could not be
            // pressed from the keyboard.
            event.Skip();
    }
}
