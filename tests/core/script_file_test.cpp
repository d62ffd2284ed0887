#include "mirunea/script_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mirunea/append_rule.h"
#include "mirunea/exceptions.h"
#include "mirunea/palette.h"
#include "text_helpers.h"

namespace {

namespace fs = std::filesystem;
using mirunea::loadScript;
using mirunea::saveScript;

constexpr std::size_t editorCapacity = 1 << 20;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

bool runningAsRoot() {
    return ::geteuid() == 0;
}

// A fresh folder for each test, removed with everything in it afterwards.
class ScriptFile : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "mirunea-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }

    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::ranges::sort(names);
        return names;
    }

    template <typename Error>
    void expectRefusal(const fs::path& path, const std::string& text, const std::string& message,
                       const mirunea::FileWriter& writer = mirunea::FileWriter{}) {
        const auto before = filesInFolder();
        try {
            saveScript(path, text, nullptr, writer);
            ADD_FAILURE() << "saved " << path;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        EXPECT_EQ(filesInFolder(), before) << "a temporary file was left behind";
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
    const std::string bytes = "\x87\x90\xEE\xF9\x80\xFF\r\n\x82\r\x82\xA0\r\n\xFA\x54";
    writeFile(path, bytes);
    const auto loaded = loadScript(path, editorCapacity);
    saveScript(path, loaded.text, &loaded);
    EXPECT_EQ(readFile(path), bytes);
    // Edited, the text is encoded again: ￢ appeared as 0xEEF9 and then as 0xFA54, and the first form wins.
    const auto saved = saveScript(path, loaded.text + "\n≒", &loaded);
    EXPECT_EQ(saved.text, loaded.text + "\n≒");
    EXPECT_EQ(readFile(path), "\x87\x90\xEE\xF9\x80\xFF\r\n\x82\r\x82\xA0\r\n\xEE\xF9\r\n\x87\x90");
}

TEST_F(ScriptFile, LoadStopsAtTheFirstNulAndSaysWhere) {
    const fs::path path = folder / "nul.txt";
    writeFile(path, std::string("Tab[*]\nwait[3]\0rest\n", 20));
    const auto loaded = loadScript(path, editorCapacity);
    EXPECT_EQ(loaded.text, "Tab[*]\nwait[3]");
    EXPECT_EQ(loaded.nulOffset, 14u);
    EXPECT_FALSE(saveScript(path, loaded.text, &loaded).nulOffset.has_value());
    EXPECT_EQ(readFile(path), "Tab[*]\r\nwait[3]");
}

TEST_F(ScriptFile, LoadRefusesWhatIsNotARegularFileWithoutHanging) {
    const fs::path fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path missing = folder / "missing.txt";
    for (const fs::path& path : {missing, folder, fifo, fs::path("/dev/zero")}) {
        try {
            loadScript(path, editorCapacity);
            ADD_FAILURE() << "loaded " << path;
        } catch (const mirunea::EFOpenError& e) {
            EXPECT_EQ(std::string(e.what()), "ファイル " + path.string() + " は開けません");
        }
    }
}

TEST_F(ScriptFile, LoadRefusesAFileWhoseSizeDoesNotHoldWhileReading) {
    // Files under /proc claim a size of 0 and then give more bytes.
    try {
        loadScript("/proc/self/stat", editorCapacity);
        ADD_FAILURE() << "loaded";
    } catch (const mirunea::Exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "ファイル /proc/self/stat は読み込み中に大きさが変わったため、読み込めません");
    }
}

TEST_F(ScriptFile, LoadRefusesAFileWithoutReadPermission) {
    if (runningAsRoot()) GTEST_SKIP() << "root may read any file";
    const fs::path path = folder / "secret.txt";
    writeFile(path, "x");
    fs::permissions(path, fs::perms::none);
    EXPECT_THROW(loadScript(path, editorCapacity), mirunea::EFOpenError);
}

TEST_F(ScriptFile, LoadRefusesAFileLargerThanTheEditorTakes) {
    const fs::path path = folder / "big.txt";
    writeFile(path, std::string(101, 'x'));
    EXPECT_EQ(loadScript(folder / "big.txt", 101).text.size(), 101u);
    try {
        loadScript(path, 100);
        ADD_FAILURE() << "loaded";
    } catch (const mirunea::EInvalidOperation& e) {
        EXPECT_EQ(std::string(e.what()), "文字列の大きさが メモ の制限を越えました");
    }
}

TEST_F(ScriptFile, SaveKeepsTheModeOfTheFileItReplaces) {
    const fs::path path = folder / "mode.txt";
    writeFile(path, "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    saveScript(path, "new");
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ScriptFile, SaveThroughASymbolicLinkWritesItsTargetAndKeepsTheLink) {
    const fs::path target = folder / "real.txt";
    const fs::path link = folder / "link.txt";
    writeFile(target, "old");
    fs::create_symlink(target, link);
    saveScript(link, "新");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(target), "\x90\x56");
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
    EXPECT_EQ(readFile(existing), "old\r\n");
    EXPECT_EQ(readFile(readOnly), "old\r\n");
}

TEST_F(ScriptFile, SaveRefusesAFolderWithoutWritePermission) {
    if (runningAsRoot()) GTEST_SKIP() << "root may write into any folder";
    const fs::path path = folder / "a.txt";
    writeFile(path, "old");
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    expectRefusal<mirunea::EFCreateError>(path, "x", "ファイル " + path.string() + " を作成できません");
    EXPECT_EQ(readFile(path), "old");
}

// Writes `room` bytes and then fails as a full disk does.
class FullDisk : public mirunea::FileWriter {
public:
    explicit FullDisk(std::size_t room) : room_(room) {}
    std::ptrdiff_t write(int fd, const char* data, std::size_t size) const override {
        if (room_ == 0) {
            errno = ENOSPC;
            return -1;
        }
        const auto written = FileWriter::write(fd, data, std::min(size, room_));
        if (written > 0) room_ -= static_cast<std::size_t>(written);
        return written;
    }

private:
    mutable std::size_t room_;
};

class FailingSync : public mirunea::FileWriter {
public:
    int sync(int) const override {
        errno = EIO;
        return -1;
    }
};

TEST_F(ScriptFile, AFailedWriteOrSyncLeavesTheOldFile) {
    const fs::path path = folder / "script.txt";
    writeFile(path, "old\r\n");
    const std::string message = "ストリームへの書き込みエラー";
    expectRefusal<mirunea::EWriteError>(path, "new text", message, FullDisk(0));
    expectRefusal<mirunea::EWriteError>(path, "new text", message, FullDisk(3));
    expectRefusal<mirunea::EWriteError>(path, "new text", message, FailingSync());
    EXPECT_EQ(readFile(path), "old\r\n");
}

}  // namespace
