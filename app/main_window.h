#pragma once

#include <wx/frame.h>
#include <wx/textctrl.h>

#include <string_view>

class BrowserEngine;
class BrowserPane;

// The main window: browser pane, address box, script editor and command palette. All state lives in
// its controls; the handlers read the controls, apply the rules of the core library and write back.
class TForm1 : public wxFrame {
public:
    explicit TForm1(const BrowserEngine& engine);

    void FormCreate(wxCommandEvent& event);
    void Button1Click(wxCommandEvent& event);
    void Button2Click(wxCommandEvent& event);
    void Button4Click(wxCommandEvent& event);
    void Button6Click(wxCommandEvent& event);
    void Button7Click(wxCommandEvent& event);
    void Button15Click(wxCommandEvent& event);
    void Button8Click(wxCommandEvent& event);
    void Button9Click(wxCommandEvent& event);
    void Button10Click(wxCommandEvent& event);
    void Button11Click(wxCommandEvent& event);
    void Button12Click(wxCommandEvent& event);
    void Button13Click(wxCommandEvent& event);
    void Button14Click(wxCommandEvent& event);
    void About1Click(wxCommandEvent& event);
    void Button16Click(wxCommandEvent& event);

private:
    void BindEvents();
    void AppendScriptLine(std::string_view line);
    void AppendPaletteLine(std::string_view control);
    void MoveFocusWithArrowKeys(wxKeyEvent& event);

    BrowserPane* browserPane_;
    wxTextCtrl* Memo1;
    wxTextCtrl* Edit1;
};

// The main window, once start-up has created it.
extern TForm1* Form1;
