#pragma once

#include <wx/frame.h>
#include <wx/textctrl.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/script/palette.h"
#include "core/script/script_text.h"
#include "editor/script_editor.h"
#include "editor/script_file_dialog.h"

class BrowserEngine;
class BrowserPane;

// The main window: browser pane, address box, script editor and command palette. All state lives in
// its controls; the handlers read the controls, apply the rules of the core library and write back.
class TForm1 : public wxFrame {
public:
    explicit TForm1(const BrowserEngine& engine);

    void FormCreate(wxCommandEvent& event);
    void Button1Click(wxCommandEvent& event);
    void Button3Click(wxCommandEvent& event);
    // Also run when the File menu opens, so it takes any event.
    void Button5Click(wxEvent& event);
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
    // Files dropped onto the script editor: loaded as the load command loads the file chosen.
    void Memo1DragDrop(wxCommandEvent& event);

private:
    void BindEvents(wxWindow& clientArea);
    void AppendScriptLine(std::string_view line);
    void AppendPaletteLine(mirunea::Command command);
    void MoveFocusWithArrowKeys(wxKeyEvent& event);
    void RaiseMenuClick(wxMenuEvent& event);
    void LoadFromFileMenu();
    void LoadScriptFile(const std::filesystem::path& path);
    void TellWhatWasNotLoaded(const mirunea::LoadedScript& script, const std::filesystem::path& path);

    BrowserPane* browserPane_;
    wxTextCtrl* Memo1;
    wxTextCtrl* Edit1;
    std::unique_ptr<ScriptEditor> scriptEditor_;
    std::unique_ptr<ScriptFileDialog> SaveDialog1;
    std::unique_ptr<ScriptFileDialog> OpenDialog1;
    // The bytes and byte forms of the script last loaded or saved, so that saving reproduces them.
    std::optional<mirunea::LoadedScript> lastFileContent_;
    std::vector<std::filesystem::path> droppedFiles_;
    // Set while the File drop-down is opened again after its load, which must not load once more.
    bool reopeningFileMenu_ = false;
};

// The main window, once start-up has created it.
extern TForm1* Form1;
