#pragma once

#include <wx/string.h>

#include <filesystem>

class wxFileDialog;

// The title the system gives a file dialog of its own, in the user's language: the dialogs have none
// of the program's.
wxString systemFileDialogTitle();

// What the user chose in a file dialog, read from the system's dialog itself. Paths are the file
// system's bytes: a name that is not in the user interface's encoding (Shift-JIS names from old disks
// and archives, say) must reach the file unchanged.

// The path chosen with OK; empty when the dialog has no local path for it.
std::filesystem::path chosenPath(wxFileDialog& dialog);

// The filter entry selected; `fallback` when none is (the system's dialog drops the filter to show a
// selected file that the filter hides, such as a name with bytes that are not UTF-8).
int chosenFilterIndex(wxFileDialog& dialog, int fallback);

// Opens the dialog next time in the folder of `path`, with its file selected or its name offered.
void offerPath(wxFileDialog& dialog, const std::filesystem::path& path);
