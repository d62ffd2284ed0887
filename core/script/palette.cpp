/*
 * Looks up palette lines by control name and joins the address to the Tai-Open prefix.
 */
#include "core/script/palette.h"

#include <algorithm>
#include <stdexcept>

namespace mirunea {

std::string_view paletteLine(std::string_view control) {
    const auto found = std::ranges::find(paletteCommands, control, &PaletteCommand::control);
    if (found == paletteCommands.end()) throw std::out_of_range("no palette button " + std::string(control));
    return found->line;
}

std::string_view addressOf(std::string_view addressBoxText) {
    // Without a break, find_first_of returns npos and substr takes the whole text; the view points
    // into the caller's text.
    return addressBoxText.substr(0, addressBoxText.find_first_of("\r\n"));
}

std::string taiOpenLine(std::string_view addressBoxText) {
    return std::string(paletteLine("Button2")).append(addressOf(addressBoxText));
}

}  // namespace mirunea
