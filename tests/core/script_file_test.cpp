/*
 * Checks loading and saving of script files against real files in a temporary folder. The tests
 * put raw bytes or text on disk through the fixture's folder, call loadScript or saveScript, and
 * compare the bytes, the returned script or the text of the exception. In memory a script is UTF-8
 * with LF line ends, on disk it is CP932 with CR LF. Handing the loaded script back to saveScript
 * lets a save reuse the bytes the file already had.
 */
#include "mirunea/script_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "mirunea/append_rule.h"
#include "mirunea/exceptions.h"
#include "mirunea/palette.h"
#include "mirunea/readable_path.h"

namespace {

namespace fs = std::filesystem;
using mirunea::loadScript;
using mirunea::saveScript;
using namespace mirunea::test;

constexpr std::size_t editorCapacity = 1 << 20;

// A fresh folder for each test, removed with everything in it afterwards.
class ScriptFile : public testing::Test {
protected:
    void SetUp() override {
        folder = makeTemporaryFolder("mirunea-test");
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override {
        // Listing a folder and unlinking its entries needs the owner's rights on it, so they are
        // added back before remove_all.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }

    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives the entries in no fixed order, so the names are sorted to make
        // two listings comparable.
        std::ranges::sort(names);
        return names;
    }

    // Error must be the thrown type or a base of it; another exception leaves the helper and fails
    // the test. The listings cover only the top level of the folder, not what lies in subfolders.
    template <typename Error>
    void expectRefusal(const fs::path& path, const std::string& text, const std::string& message) {
        const auto before = filesInFolder();
        try {
            saveScript(path, text);
            ADD_FAILURE() << "saved " << path;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        EXPECT_EQ(filesInFolder(), before) << "a temporary file was left behind";
    }

    // The message is compared whole, so a path in it has to be given in the form in which the
    // loader shows it.
    template <typename Error>
    void expectLoadRefusal(const fs::path& path, const std::string& message) {
        try {
            loadScript(path, editorCapacity);
            ADD_FAILURE() << "loaded " << path;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }

    fs::path folder;
};

TEST_F(ScriptFile, HeaderLinesAreSavedInCp932WithCrLf) {
    const fs::path path = folder / "plugin.txt";
    saveScript(path, std::string(mirunea::headerTemplate[2]) + "\n" +
                         std::string(mirunea::headerTemplate[3]) + "\n");
    const std::string saved = readFile(path);
    const auto firstBreak = saved.find("\r\n");
    EXPECT_EQ(firstBreak, 27u);
    // 27 bytes, CR LF, 42 bytes and CR LF make 73. A double-byte character counts as two, so text
    // left in UTF-8 would give other numbers.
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
    // The same path is saved again, so the empty text also has to cut off the palette text written
    // before.
    saveScript(path, "");
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(ScriptFile, UnchangedTextIsSavedBackByteForByte) {
    const fs::path path = folder / "odd.txt";
    const std::string bytes = "\x87\x90\xEE\xF9\x80\xFF\r\n\x82\r\x82\xA0\r\n\xFA\x54";
    writeFile(path, bytes);
    const auto loaded = loadScript(path, editorCapacity);
    // The third argument is what brings the bytes back: without a loaded script, ≒ would be saved
    // as 0x81 0xE0 and not as the 0x87 0x90 found in this file.
    saveScript(path, loaded.text, &loaded);
    EXPECT_EQ(readFile(path), bytes);
    // Edited at the end: the lines before keep their bytes, and the new line takes ≒ in the file's form.
    const auto saved = saveScript(path, loaded.text + "\n≒", &loaded);
    EXPECT_EQ(saved.text, loaded.text + "\n≒");
    EXPECT_EQ(readFile(path), bytes + "\r\n\x87\x90");
}

TEST_F(ScriptFile, LoadStopsAtTheFirstNulAndSaysWhere) {
    const fs::path path = folder / "nul.txt";
    // The length is passed because the constructor would otherwise stop at the NUL. Six
    // characters, a LF and seven more put the NUL at offset 14, and with the five bytes after it
    // that makes 20.
    writeFile(path, std::string("Tab[*]\nwait[3]\0rest\n", 20));
    const auto loaded = loadScript(path, editorCapacity);
    EXPECT_EQ(loaded.text, "Tab[*]\nwait[3]");
    EXPECT_EQ(loaded.nulOffset, 14u);
    // The text ended before the NUL, so the saved file has neither the NUL nor what followed it.
    EXPECT_FALSE(saveScript(path, loaded.text, &loaded).nulOffset.has_value());
    EXPECT_EQ(readFile(path), "Tab[*]\r\nwait[3]");
}

TEST_F(ScriptFile, LoadRefusesWhatIsNotAnOrdinaryFileWithoutHanging) {
    const fs::path fifo = folder / "fifo";
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    expectLoadRefusal<mirunea::EFOpenError>(
        folder / "missing.txt", "ファイル " + (folder / "missing.txt").string() + " は開けません");
    // Files under /proc and /sys claim a size they do not have; they are not text the user wrote.
    std::vector<fs::path> others = {folder, fifo, "/dev/zero", "/proc/self/stat"};
    // This file is not on every system. Where it exists it counts as a regular file, so its
    // refusal has to rest on more than the file type.
    if (fs::is_regular_file("/sys/kernel/uevent_seqnum")) others.push_back("/sys/kernel/uevent_seqnum");
    for (const fs::path& path : others) {
        expectLoadRefusal<mirunea::EFOpenError>(
            path, "ファイル " + path.string() + " は通常のファイルではないため、開けません");
    }
}

TEST_F(ScriptFile, LoadRefusesAFileWithoutReadPermission) {
    const fs::path path = folder / "secret.txt";
    writeFile(path, "x");
    fs::permissions(path, fs::perms::owner_read);
    // Root can open a file whatever its mode says, so under root the load goes through
    // runAsNobody. That user needs search permission on the folder to get as far as the file
    // itself.
    fs::permissions(folder, fs::perms::others_exec, fs::perm_options::add);
    const auto outcome =
        runningAsRoot() ? runAsNobody([&] { loadScript(path, editorCapacity); }) : ChildOutcome{};
    if (runningAsRoot()) {
        EXPECT_EQ(outcome.message, "ファイル " + path.string() + " は開けません");
    } else {
        // Here the owner is the one who loads, so the owner's read permission has to go as well.
        fs::permissions(path, fs::perms::none);
        EXPECT_THROW(loadScript(path, editorCapacity), mirunea::EFOpenError);
    }
}

TEST_F(ScriptFile, LoadRefusesAFileLargerThanTheEditorTakes) {
    const fs::path path = folder / "big.txt";
    writeFile(path, std::string(101, 'x'));
    // A size equal to the limit is still accepted: 101 bytes load with a limit of 101 and are
    // refused with 100.
    EXPECT_EQ(loadScript(folder / "big.txt", 101).text.size(), 101u);
    try {
        loadScript(path, 100);
        ADD_FAILURE() << "loaded";
    } catch (const mirunea::EInvalidOperation& e) {
        EXPECT_EQ(std::string(e.what()), "文字列の大きさが メモ の制限を越えました");
    }
}

TEST_F(ScriptFile, NamesThatAreNotUtf8AreUsedAsTheirBytesAndShownEscaped) {
    // Shift-JIS "あ" (0x82 0xA0) and a byte that is in no encoding's name.
    const fs::path subfolder = folder / "dir\xff";
    fs::create_directory(subfolder);
    const fs::path path = subfolder / "bad\xff\x82\xA0name.txt";
    saveScript(path, "Tab[*]\n");
    EXPECT_EQ(readFile(path), "Tab[*]\r\n");
    EXPECT_EQ(loadScript(path, editorCapacity).text, "Tab[*]\n");
    // One entry with the raw byte in its name shows that the save did not make a second folder
    // under a converted name.
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"dir\xff"});

    const std::string shownFolder = folder.string() + "/dir\\xFF";
    EXPECT_EQ(mirunea::readablePath(path), shownFolder + "/bad\\xFF\\x82\\xA0name.txt");
    expectLoadRefusal<mirunea::EFOpenError>(subfolder / "\x82\xA0.txt",
                                            "ファイル " + shownFolder + "/\\x82\\xA0.txt は開けません");
}

TEST_F(ScriptFile, AnEmptyPathIsRefusedNotTurnedIntoAnotherFile) {
    const fs::path workingFolder = fs::current_path();
    // A file made by mistake from the empty path would now land in the watched folder, where
    // expectRefusal sees it. The old working folder is set again before TearDown removes this one.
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
    // The folder stays writable, so moving a new file into place would succeed despite this mode.
    // The refusal has to come from the permissions of the file itself.
    fs::permissions(readOnly, fs::perms::owner_read);
    fs::create_directory(folder / "sub");

    const auto cannotCreate = [](const fs::path& path) {
        return "ファイル " + path.string() + " を作成できません";
    };
    expectRefusal<mirunea::EFCreateError>(folder / "no-such-folder" / "a.txt", "x",
                                          cannotCreate(folder / "no-such-folder" / "a.txt"));
    expectRefusal<mirunea::EFCreateError>(folder / "sub", "x", cannotCreate(folder / "sub"));
    expectRefusal<mirunea::EFCreateError>(readOnly, "x", cannotCreate(readOnly));
    // The first line could be saved and the second cannot, so the old content survives only if the
    // whole text is converted before the file is touched.
    expectRefusal<mirunea::Exception>(existing, "ok\n〜",
                                      "2 行目の文字 U+301C（〜）はシフトJISで保存できません");
    EXPECT_EQ(readFile(existing), "old\r\n");
    EXPECT_EQ(readFile(readOnly), "old\r\n");
}

}  // namespace
