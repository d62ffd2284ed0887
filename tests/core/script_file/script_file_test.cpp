/*
 * Checks on real files the round trip between editor text, which is UTF-8 with LF, and the saved
 * file, which is CP932 with CR LF. The result of a load can be handed back to the save, which then
 * keeps the bytes of unchanged lines. The remaining tests cover the limits of a load and the
 * refusals, where the file must stay as it was.
 */
#include "core/script_file/script_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/errors/exceptions.h"
#include "core/script/append_rule.h"
#include "core/script/palette.h"
#include "tests/core/script_file/script_file_fixture.h"

namespace {

namespace fs = std::filesystem;
using mirunea::loadScript;
using mirunea::saveScript;
using namespace mirunea::test;

TEST_F(ScriptFile, HeaderLinesAreSavedInCp932WithCrLf) {
    const fs::path path = folder / "plugin.txt";
    saveScript(path, std::string(mirunea::headerTemplate[2]) + "\n" +
                         std::string(mirunea::headerTemplate[3]) + "\n");
    const std::string saved = readFile(path);
    const auto firstBreak = saved.find("\r\n");
    // The first line takes 27 bytes and the second 42, each followed by a two-byte break: 27 + 2 +
    // 42 + 2 = 73 in all.
    EXPECT_EQ(firstBreak, 27u);
    EXPECT_EQ(saved.size(), 27u + 2 + 42 + 2);
    EXPECT_TRUE(saved.starts_with("#\x90\x56\x8B\x4B")) << "#新規";
    EXPECT_EQ(loadScript(path, editorCapacity).text, std::string(mirunea::headerTemplate[2]) + "\n" +
                                                         std::string(mirunea::headerTemplate[3]) + "\n");
}

TEST_F(ScriptFile, PaletteTextEndsWithCrLfAndEmptyTextIsAnEmptyFile) {
    std::string text;
    for (const auto& command : mirunea::paletteCommands) {
        text += mirunea::textToAppend(command.line, mirunea::endsAtLineStart(text, "\n"), "\n");
    }
    const fs::path path = folder / "palette.txt";
    saveScript(path, text);
    EXPECT_TRUE(readFile(path).ends_with("wait[3]\r\n"));
    saveScript(path, "");
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(ScriptFile, UnchangedTextIsSavedBackByteForByte) {
    const fs::path path = folder / "odd.txt";
    // Mixes CR LF with a lone CR and ends without a break, so a save that evened out the line ends
    // would be caught.
    const std::string bytes = "\x87\x90\xEE\xF9\x80\xFF\r\n\x82\r\x82\xA0\r\n\xFA\x54";
    writeFile(path, bytes);
    const auto loaded = loadScript(path, editorCapacity);
    saveScript(path, loaded.text, &loaded);
    EXPECT_EQ(readFile(path), bytes);
    // Edited at the end: the lines before keep their bytes, and the new line takes ≒ in the file's form.
    const auto saved = saveScript(path, loaded.text + "\n≒", &loaded);
    EXPECT_EQ(saved.text, loaded.text + "\n≒");
    // Only the new line break and character are added; ≒ takes 87 90, the pair the file begins
    // with.
    EXPECT_EQ(readFile(path), bytes + "\r\n\x87\x90");
}

TEST_F(ScriptFile, LoadStopsAtTheFirstNulAndSaysWhere) {
    const fs::path path = folder / "with-nul.txt";
    // The length is given because the string would otherwise end at its NUL: 6 + 1 + 7 bytes
    // before it, the NUL, and 5 after make 20.
    writeFile(path, std::string("Tab[*]\nwait[3]\0rest\n", 20));
    const auto loaded = loadScript(path, editorCapacity);
    EXPECT_EQ(loaded.text, "Tab[*]\nwait[3]");
    EXPECT_EQ(loaded.nulOffset, 14u);
    EXPECT_FALSE(saveScript(path, loaded.text, &loaded).nulOffset.has_value());
    // What followed the NUL is gone after the save, and the bare LF has become CR LF.
    EXPECT_EQ(readFile(path), "Tab[*]\r\nwait[3]");
}

TEST_F(ScriptFile, LoadRefusesAFileLargerThanTheEditorTakes) {
    const fs::path path = folder / "big.txt";
    writeFile(path, std::string(101, 'x'));
    // The limit itself is allowed: 101 bytes load with a capacity of 101 and are refused with 100.
    EXPECT_EQ(loadScript(folder / "big.txt", 101).text.size(), 101u);
    try {
        loadScript(path, 100);
        ADD_FAILURE() << "loaded";
    } catch (const mirunea::EInvalidOperation& e) {
        EXPECT_EQ(std::string(e.what()), "文字列の大きさが メモ の制限を越えました");
    }
}

TEST_F(ScriptFile, AnEmptyPathIsRefusedNotTurnedIntoAnotherFile) {
    const fs::path workingFolder = fs::current_path();
    // An empty path joined to the working folder would now name the test folder, where
    // filesInFolder would notice a stray file.
    fs::current_path(folder);
    expectRefusal<mirunea::EFCreateError>("", "x", "ファイル  を作成できません");
    expectLoadRefusal<mirunea::EFOpenError>("", "ファイル  は開けません");
    fs::current_path(workingFolder);
}

TEST_F(ScriptFile, SaveRefusalsLeaveEverythingAsItWas) {
    const fs::path existing = folder / "existing.txt";
    writeFile(existing, "old\r\n");
    const fs::path readOnly = folder / "read-only.txt";
    writeFile(readOnly, "old\r\n");
    fs::permissions(readOnly, fs::perms::owner_read);
    fs::create_directory(folder / "sub");

    const auto cannotCreate = [](const fs::path& path) {
        return "ファイル " + path.string() + " を作成できません";
    };
    expectRefusal<mirunea::EFCreateError>(folder / "no-such-folder" / "a.txt", "x",
                                          cannotCreate(folder / "no-such-folder" / "a.txt"));
    expectRefusal<mirunea::EFCreateError>(folder / "sub", "x", cannotCreate(folder / "sub"));
    expectRefusal<mirunea::EFCreateError>(readOnly, "x", cannotCreate(readOnly));
    expectRefusal<mirunea::Exception>(existing, "ok\n〜",
                                      "2 行目の文字 U+301C（〜）はシフトJISで保存できません");
    // expectRefusal compares names only, so the contents are checked here.
    EXPECT_EQ(readFile(existing), "old\r\n");
    EXPECT_EQ(readFile(readOnly), "old\r\n");
}

}  // namespace
