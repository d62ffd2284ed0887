#include "core/script/palette.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using mirunea::headerTemplate;

TEST(Palette, EveryCommandHasOneButtonWithItsOwnControlAndLine) {
    std::set<std::string_view> controls, lines;
    std::set<mirunea::Command> commands;
    for (const auto& command : mirunea::paletteCommands) {
        commands.insert(command.command);
        controls.insert(command.control);
        lines.insert(command.line);
        EXPECT_EQ(command.line.find_first_of("\r\n"), std::string_view::npos) << command.control;
    }
    EXPECT_EQ(commands.size(), 12u);
    EXPECT_EQ(controls.size(), 12u);
    EXPECT_EQ(lines.size(), 12u);
    EXPECT_EQ(mirunea::paletteLine(mirunea::Command::down), "Tai-Vkdown[1-10]");
}

TEST(Palette, ACountGoesInPlaceOfTheBracketsPlaceholder) {
    EXPECT_EQ(mirunea::lineWithCount(mirunea::Command::tab, 3), "Tab[3]");
    EXPECT_EQ(mirunea::lineWithCount(mirunea::Command::down, 12), "Tai-Vkdown[12]");
}

TEST(Palette, TaiOpenKeepsTheAddresssFirstLineExactlyAsTyped) {
    const struct {
        const char* address;
        const char* line;
    } cases[] = {
        {"", "Tai-Open="},
        {"  abc  ", "Tai-Open=  abc  "},
        {"http://例え.jp/パス?q=1", "Tai-Open=http://例え.jp/パス?q=1"},
        {"a\tb", "Tai-Open=a\tb"},
        // Whatever brought a line break into the address box, the line ends before it.
        {"http://example.test/login\n", "Tai-Open=http://example.test/login"},
        {"x\r\nwait[3]\rTab[*]", "Tai-Open=x"},
        {"x\ry", "Tai-Open=x"},
        {"\nx", "Tai-Open="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mirunea::taiOpenLine(c.address), c.line) << testing::PrintToString(c.address);
}

TEST(Palette, HeaderTemplateHasTheFourLines) {
    EXPECT_EQ(headerTemplate[0], "www.example.com,15M,◎,×,Browser");
    EXPECT_EQ(headerTemplate[1], "ftp.example.com,http://www.example.com/USER-ID,post,USER-ID,USER-PASS,");
    EXPECT_EQ(headerTemplate[2], "#新規追加されたpluginです。");
    // The literal is split because the hex escape would otherwise take in the digits of 2002, and
    // the escaped question marks keep older C++ standards from reading a trigraph.
    EXPECT_EQ(headerTemplate[3],
              "#        made by ???  最終更新\xE3\x80\x80"
              "2002/\?\?/\?\?");
}

}  // namespace
