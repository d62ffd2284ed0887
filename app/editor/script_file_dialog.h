#pragma once

#include <filesystem>
#include <optional>

class wxFileDialog;
class wxWindow;

// An open or save dialog for script files, kept for the whole run: it opens again with the path and the
// filter last chosen in it with OK, and adds ".txt" to a name typed without an extension.
class ScriptFileDialog {
public:
    enum class Purpose { Open, Save };

    ScriptFileDialog(wxWindow* parent, Purpose purpose);

    // The chosen full path as the file system's bytes, or nothing when the user cancelled. An empty path
    // means the dialog had no local file for the choice; opening or saving it is refused.
    std::optional<std::filesystem::path> Choose();

private:
    wxWindow* parent_;
    wxFileDialog* dialog_ = nullptr;  // a child of the parent window, which destroys it
    Purpose purpose_;
    std::filesystem::path lastPath_;
    int lastFilterIndex_ = 0;
};
