#pragma once

#include <array>
#include <string>
#include <string_view>

namespace mirunea {

// One button of the command palette: its control name, its caption and the script line it appends.
struct PaletteCommand {
    std::string_view control;
    std::string_view caption;
    std::string_view line;
};

// In palette order: top row left to right, then bottom row. "Tai-Open" holds only the prefix of its
// line; the address box's text follows it (see taiOpenLine).
inline constexpr std::array<PaletteCommand, 12> paletteCommands{{
    {"Button2", "Tai-Open", "Tai-Open="},
    {"Button6", "Tab", "Tab[*]"},
    {"Button7", "AltEnter", "AltEnter"},
    {"Button8", "ShiftTab", "ShiftTab"},
    {"Button9", "Space", "Space"},
    {"Button15", "Tai-mail", "Tai-mail"},
    {"Button10", "↓キー", "Tai-Vkdown[1-10]"},
    {"Button11", "Tai-ID", "Tai-ID"},
    {"Button12", "Tai-Pass", "Tai-Pass"},
    {"Button13", "Tai-Random", "Tai-Random[a:5-15]"},
    {"Button14", "Tai-GetText", "Tai-GetText[*.txt]"},
    {"Button16", "wait", "wait[3]"},
}};

// The fixed line appended by the palette button with this control name; throws for any other name.
std::string_view paletteLine(std::string_view control);

// The address box holds one line: whatever follows its first line break (CR or LF), however it got
// there, is no part of the address.
std::string_view addressOf(std::string_view addressBoxText);

// The "Tai-Open" line: the prefix followed by the address exactly as typed. A script line never holds a
// line break, so only the address box's first line goes into it.
std::string taiOpenLine(std::string_view addressBoxText);

// The four lines appended by the header button. The site fields are placeholders on a reserved
// example domain that the user replaces by hand.
inline constexpr std::array<std::string_view, 4> headerTemplate{
    "www.example.com,15M,◎,×,Browser",
    "ftp.example.com,http://www.example.com/USER-ID,post,USER-ID,USER-PASS,",
    "#新規追加されたpluginです。",
    "#        made by ???  最終更新\u30002002/\?\?/\?\?",
};

}  // namespace mirunea
