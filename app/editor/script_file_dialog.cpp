#include "editor/script_file_dialog.h"

#include <wx/filedlg.h>

#include "core/script_file/default_extension.h"
#include "editor/file_dialog_choice.h"

namespace {

// "ALL(*.*)" shows every file: on this system "*.*" would hide names without a dot.
const wxString filter = wxString::FromUTF8("テキストファイル(*.txt)|*.txt|ALL(*.*)|*");

}  // namespace

ScriptFileDialog::ScriptFileDialog(wxWindow* parent, Purpose purpose) : parent_(parent), purpose_(purpose) {}

std::optional<std::filesystem::path> ScriptFileDialog::Choose() {
    // Made on first use: building the system's file chooser is a good part of the program's start-up.
    if (dialog_ == nullptr) {
        dialog_ = newFileDialog(parent_, filter, purpose_ == Purpose::Open ? wxFD_OPEN : wxFD_SAVE);
    }
    // The dialog itself may have wandered off while cancelled; only what was chosen with OK counts.
    // The filter first: a file it hides cannot be selected.
    dialog_->SetFilterIndex(lastFilterIndex_);
    if (!lastPath_.empty()) offerPath(*dialog_, lastPath_);
    if (dialog_->ShowModal() != wxID_OK) return std::nullopt;

    const std::filesystem::path chosen = chosenPath(*dialog_);
    const std::filesystem::path path =
        purpose_ == Purpose::Open ? mirunea::pathForOpening(chosen) : mirunea::pathForSaving(chosen);
    lastPath_ = path;
    lastFilterIndex_ = chosenFilterIndex(*dialog_, lastFilterIndex_);
    return path;
}
