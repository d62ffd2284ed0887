#pragma once

#include <filesystem>

class wxFileDialog;

// The path a file dialog works with, as the file system's bytes: a name that is not in the user
// interface's encoding (Shift-JIS names from old disks and archives, say) must reach the file unchanged.

// The path chosen with OK; empty when the dialog has no local path for it.
std::filesystem::path chosenPath(wxFileDialog& dialog);

// Opens the dialog next time in the folder of `path`, with its file selected or its name offered.
void offerPath(wxFileDialog& dialog, const std::filesystem::path& path);
