#pragma once

#include <wx/string.h>

#include <filesystem>

class wxFileDialog;
class wxWindow;

// A new file dialog of the system's (`style` wxFD_OPEN or wxFD_SAVE) with the system's own title, a
// child of `parent`. Where the program places it, it is centred across the main window's display with
// its top at a third of the room above and below it.
wxFileDialog* newFileDialog(wxWindow* parent, const wxString& filter, long style);

// What the user chose in a file dialog, read from the system's dialog itself. Paths are the file
// system's bytes: a name that is not in the user interface's encoding (Shift-JIS names from old disks
// and archives, say) must reach the file unchanged.

// The path chosen with OK; empty when the dialog has no local path for it.
std::filesystem::path chosenPath(wxFileDialog& dialog);

// The filter entry selected; `fallback` when none is (the system's dialog drops the filter to show a
// selected file that the filter hides, such as a name with bytes that are not UTF-8).
int chosenFilterIndex(wxFileDialog& dialog, int fallback);

// Opens the dialog next time in the folder of `path`, with its file selected or its name offered; the
// filter selected in it stays.
void offerPath(wxFileDialog& dialog, const std::filesystem::path& path);
