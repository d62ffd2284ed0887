#include "core/script/palette.h"

#include <algorithm>

namespace mirunea {

std::string_view paletteLine(Command command) {
    // Every command has its button; the table is in palette order, not in the enumeration's.
    return std::ranges::find(paletteCommands, command, &PaletteCommand::command)->line;
}

std::string lineWithCount(Command command, int count) {
    const std::string_view line = paletteLine(command);
    return std::string(line.substr(0, line.find('[') + 1)) + std::to_string(count) + "]";
}

std::string_view addressOf(std::string_view addressBoxText) {
    // Without a break, find_first_of returns npos and substr takes the whole text; the view points
    // into the caller's text.
    return addressBoxText.substr(0, addressBoxText.find_first_of("\r\n"));
}

std::string taiOpenLine(std::string_view addressBoxText) {
    return std::string(paletteLine(Command::taiOpen)).append(addressOf(addressBoxText));
}

}  // namespace mirunea
