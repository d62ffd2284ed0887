#pragma once

#include <filesystem>
#include <functional>
#include <vector>

class wxTextCtrl;

// Files dropped onto the editor from a file manager are handed to `dropped`, once the drop itself has
// ended, instead of being written into the text as their addresses. Dropped text is still inserted where
// it is dropped, as the edit box does it.
void whenFilesDropped(wxTextCtrl& editor, std::function<void(std::vector<std::filesystem::path>)> dropped);

// The one file a drop loads. Several are refused with an error, since a load replaces the whole script
// without a question, and which of them comes first is the dragging program's order, which the user
// cannot see.
std::filesystem::path fileToLoad(const std::vector<std::filesystem::path>& dropped);
