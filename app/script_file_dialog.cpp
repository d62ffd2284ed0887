#include "script_file_dialog.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

#include "mirunea/default_extension.h"

namespace {

// "ALL(*.*)" shows every file: on this system "*.*" would hide names without a dot.
const wxString filter = wxString::FromUTF8("テキストファイル(*.txt)|*.txt|ALL(*.*)|*");

}  // namespace

ScriptFileDialog::ScriptFileDialog(wxWindow* parent, Purpose purpose) : parent_(parent), purpose_(purpose) {}

std::optional<std::filesystem::path> ScriptFileDialog::Choose() {
    // Made on first use: building the system's file chooser is a good part of the program's start-up.
    if (dialog_ == nullptr) {
        dialog_ = new wxFileDialog(parent_, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString, filter,
                                   purpose_ == Purpose::Open ? wxFD_OPEN : wxFD_SAVE);
    }
    // The dialog itself may have wandered off while cancelled; only what was chosen with OK counts.
    if (!lastPath_.empty()) {
        dialog_->SetDirectory(wxPathOnly(lastPath_));
        dialog_->SetFilename(wxFileNameFromPath(lastPath_));
    }
    dialog_->SetFilterIndex(lastFilterIndex_);
    if (dialog_->ShowModal() != wxID_OK) return std::nullopt;

    const std::filesystem::path chosen(dialog_->GetPath().fn_str().data());
    const std::filesystem::path path =
        purpose_ == Purpose::Open ? mirunea::pathForOpening(chosen) : mirunea::pathForSaving(chosen);
    lastPath_ = wxString(path.c_str(), *wxConvFileName);
    lastFilterIndex_ = dialog_->GetFilterIndex();
    return path;
}
