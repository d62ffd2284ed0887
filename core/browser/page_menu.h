#pragma once

#include <string_view>

namespace mirunea {

// The engine's own items that the pane's context menu keeps, each with its Japanese label. Those that do
// nothing useful here (a new window, a download, the inspector, emoji, input methods, spelling, fonts and
// media) are not among them.
enum class PageMenuItem {
    back,
    forward,
    stop,
    reload,
    cut,
    copy,
    paste,
    pasteAsPlainText,
    deleteSelection,
    selectAll,
    openLink,
    copyLinkAddress,
    copyImage,
    copyImageAddress,
};

std::string_view pageMenuLabel(PageMenuItem item);

}  // namespace mirunea
