#pragma once

#include <array>
#include <string>
#include <string_view>

namespace mirunea {

// The commands of the palette, by what they do.
enum class Command {
    taiOpen,
    tab,
    altEnter,
    shiftTab,
    space,
    taiMail,
    down,
    taiId,
    taiPass,
    taiRandom,
    taiGetText,
    wait
};

// One button of the command palette: its command, its control name, its caption and the script line it
// appends.
struct PaletteCommand {
    Command command;
    std::string_view control;
    std::string_view caption;
    std::string_view line;
};

// In palette order: top row left to right, then bottom row. "Tai-Open" holds only the prefix of its
// line; the address box's text follows it (see taiOpenLine).
inline constexpr std::array<PaletteCommand, 12> paletteCommands{{
    {Command::taiOpen, "Button2", "Tai-Open", "Tai-Open="},
    {Command::tab, "Button6", "Tab", "Tab[*]"},
    {Command::altEnter, "Button7", "AltEnter", "AltEnter"},
    {Command::shiftTab, "Button8", "ShiftTab", "ShiftTab"},
    {Command::space, "Button9", "Space", "Space"},
    {Command::taiMail, "Button15", "Tai-mail", "Tai-mail"},
    {Command::down, "Button10", "↓キー", "Tai-Vkdown[1-10]"},
    {Command::taiId, "Button11", "Tai-ID", "Tai-ID"},
    {Command::taiPass, "Button12", "Tai-Pass", "Tai-Pass"},
    {Command::taiRandom, "Button13", "Tai-Random", "Tai-Random[a:5-15]"},
    {Command::taiGetText, "Button14", "Tai-GetText", "Tai-GetText[*.txt]"},
    {Command::wait, "Button16", "wait", "wait[3]"},
}};

// The fixed line the palette appends for the command ("Tai-Open=" without its address).
std::string_view paletteLine(Command command);

// The line of a command that repeats a key, with the count in its bracket: "Tab[3]", "Tai-Vkdown[3]".
std::string lineWithCount(Command command, int count);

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
