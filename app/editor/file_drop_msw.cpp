#include <wx/dnd.h>
#include <wx/textctrl.h>

#include "editor/file_drop.h"

namespace {

// Files dropped from Explorer. The edit box takes no drop of its own, of files or of text.
class FileDropTarget : public wxFileDropTarget {
public:
    FileDropTarget(wxTextCtrl& editor, std::function<void(std::vector<std::filesystem::path>)> dropped)
        : editor_(editor), dropped_(std::move(dropped)) {}

    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
        std::vector<std::filesystem::path> files;
        for (const wxString& name : names) files.emplace_back(name.ToStdWstring());
        // The load may show its progress and the error box, each a loop of its own, which must not run
        // while Explorer still waits for the drop to end.
        editor_.CallAfter([this, files = std::move(files)]() mutable { dropped_(std::move(files)); });
        return true;
    }

private:
    wxTextCtrl& editor_;
    std::function<void(std::vector<std::filesystem::path>)> dropped_;
};

}  // namespace

void whenFilesDropped(wxTextCtrl& editor, std::function<void(std::vector<std::filesystem::path>)> dropped) {
    editor.SetDropTarget(new FileDropTarget(editor, std::move(dropped)));
}
