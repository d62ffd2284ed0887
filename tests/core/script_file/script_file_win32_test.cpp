#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/errors/exceptions.h"
#include "core/file_system/system_path_win32.h"
#include "core/script_file/readable_path.h"
#include "core/script_file/script_file.h"
#include "tests/core/script_file/script_file_fixture.h"

namespace {

namespace fs = std::filesystem;
using mirunea::loadScript;
using mirunea::saveScript;
using namespace mirunea::test;

// A handle another program would hold, closed at the end of the scope.
class OpenFile {
public:
    OpenFile(const fs::path& path, DWORD access, DWORD share)
        : handle_(::CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr)) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (isOpen()) ::CloseHandle(handle_);
    }
    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

std::string cannotCreate(const fs::path& path) {
    return "ファイル " + path.string() + " を作成できません";
}

std::string cannotOpen(const fs::path& path) {
    return "ファイル " + path.string() + " は開けません";
}

TEST_F(ScriptFile, LoadRefusesFoldersAndDevices) {
    const std::wstring pipeName = L"\\\\.\\pipe\\mirunea-test-" + std::to_wstring(::GetCurrentProcessId());
    const HANDLE pipe =
        ::CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    for (const fs::path& path : {folder, fs::path(L"\\\\.\\NUL"), fs::path(pipeName)}) {
        expectLoadRefusal<mirunea::EFOpenError>(
            path, "ファイル " + mirunea::readablePath(path) + " は通常のファイルではないため、開けません");
    }
    ::CloseHandle(pipe);
    expectRefusal<mirunea::EFCreateError>(L"\\\\.\\NUL", "x", cannotCreate(L"\\\\.\\NUL"));
}

// Others may read a file while it is loaded, not write it; a file someone writes is not loaded.
TEST_F(ScriptFile, LoadSharesTheFileWithReadersOnly) {
    const fs::path path = folder / "held.txt";
    writeFile(path, "Tab[*]\r\n");
    {
        const OpenFile reader(path, GENERIC_READ, FILE_SHARE_READ);
        ASSERT_TRUE(reader.isOpen());
        EXPECT_EQ(loadScript(path, editorCapacity).text, "Tab[*]\n");
    }
    const OpenFile writer(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    ASSERT_TRUE(writer.isOpen());
    expectLoadRefusal<mirunea::EFOpenError>(path, cannotOpen(path));
}

// Saving never takes a file from under another program that has it open, whatever it allows others.
TEST_F(ScriptFile, SaveRefusesAFileAnotherProgramHoldsOpen) {
    const fs::path path = folder / "held.txt";
    writeFile(path, "old\r\n");
    const struct {
        const char* what;
        DWORD access;
        DWORD share;
    } holders[] = {
        {"a reader that lets everyone in", GENERIC_READ,
         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
        {"a reader", GENERIC_READ, FILE_SHARE_READ},
        {"a writer", GENERIC_WRITE, FILE_SHARE_READ},
    };
    for (const auto& holder : holders) {
        SCOPED_TRACE(holder.what);
        const OpenFile held(path, holder.access, holder.share);
        ASSERT_TRUE(held.isOpen());
        expectRefusal<mirunea::EFCreateError>(path, "new", cannotCreate(path));
    }
    EXPECT_EQ(readFile(path), "old\r\n");
}

// While a save writes, the file is either the old or the new one to anyone who opens it, never a mix;
// a save that meets a reader is refused and leaves the file as it was. A file with a second name is
// written in place, one with a single name is swapped for a new one.
TEST_F(ScriptFile, ReadersSeeTheOldOrTheNewContentNeverAMix) {
    const std::string first(1 << 20, 'a');
    const std::string second(3 << 18, 'b');
    for (const bool secondName : {false, true}) {
        SCOPED_TRACE(secondName ? "written in place" : "swapped");
        const fs::path path = folder / "big.txt";
        writeFile(path, first);
        if (secondName) {
            ASSERT_TRUE(::CreateHardLinkW((folder / "other-name.txt").c_str(), path.c_str(), nullptr));
        }
        std::atomic<bool> saving = true;
        std::atomic<int> mixed = 0;
        std::thread reader([&] {
            while (saving) {
                {
                    const OpenFile file(path, GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
                    if (!file.isOpen()) continue;
                    std::string seen(first.size() + 1, '\0');
                    DWORD got = 0;
                    ::ReadFile(file.get(), seen.data(), static_cast<DWORD>(seen.size()), &got, nullptr);
                    seen.resize(got);
                    if (seen != first && seen != second) ++mixed;
                }
                ::Sleep(1);  // room for the saves between the reads
            }
        });
        int saved = 0;
        for (int round = 0; round < 100 && saved < 4; ++round) {
            const std::string& before = saved % 2 == 0 ? first : second;
            const std::string& text = saved % 2 == 0 ? second : first;
            try {
                saveScript(path, text);
                ++saved;
            } catch (const mirunea::EFCreateError&) {
                EXPECT_EQ(readFile(path), before) << "a refused save changed the file";
            }
        }
        saving = false;
        reader.join();
        EXPECT_EQ(mixed, 0);
        EXPECT_EQ(saved, 4) << "the reader kept every save out";
        saveScript(path, second);
        EXPECT_EQ(readFile(path), second);
        if (secondName) {
            EXPECT_EQ(readFile(folder / "other-name.txt"), second);
        }
        fs::remove(path);
        fs::remove(folder / "other-name.txt");
        EXPECT_EQ(filesInFolder(), std::vector<std::string>{}) << "a side file was left behind";
    }
}

// The swap gives the new file the old one's attributes and creation time, so it stays the same file to
// Explorer and to backup programs.
TEST_F(ScriptFile, SaveKeepsTheAttributes) {
    const fs::path path = folder / "kept.txt";
    writeFile(path, "old");
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    saveScript(path, "new");
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(::GetFileAttributesW(path.c_str()), DWORD(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
}

FILETIME creationTimeOf(const fs::path& path) {
    const OpenFile file(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    FILETIME created{};
    EXPECT_TRUE(::GetFileTime(file.get(), &created, nullptr, nullptr));
    return created;
}

TEST_F(ScriptFile, SaveKeepsTheCreationTime) {
    const fs::path path = folder / "kept.txt";
    writeFile(path, "old");
    const FILETIME longAgo{0xC89DC000, 0x01C07385};  // 2001-01-01
    {
        const OpenFile file(path, FILE_WRITE_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        ASSERT_TRUE(::SetFileTime(file.get(), &longAgo, nullptr, nullptr));
    }
    const FILETIME before = creationTimeOf(path);
    if (before.dwLowDateTime != longAgo.dwLowDateTime || before.dwHighDateTime != longAgo.dwHighDateTime) {
        GTEST_SKIP() << "the file system under " << folder << " keeps no creation time of its own (wine's)";
    }
    saveScript(path, "new");
    EXPECT_EQ(readFile(path), "new");
    const FILETIME after = creationTimeOf(path);
    EXPECT_EQ(after.dwLowDateTime, before.dwLowDateTime);
    EXPECT_EQ(after.dwHighDateTime, before.dwHighDateTime);
}

TEST_F(ScriptFile, ASaveThroughASymbolicLinkReplacesTheFileItNames) {
    const fs::path file = folder / "script.txt";
    const fs::path link = folder / "link.txt";
    writeFile(file, "old");
    // Windows lets only some users make links; wine claims to make them but makes none.
    if (!::CreateSymbolicLinkW(link.c_str(), L"script.txt", SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
        !fs::is_symlink(link)) {
        GTEST_SKIP() << "no symbolic link could be made here";
    }
    saveScript(link, "through the link");
    EXPECT_EQ(readFile(file), "through the link");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"link.txt", "script.txt"}));
}

TEST_F(ScriptFile, JapaneseAndNonBmpNamesAreSavedAndShownAsTheyAre) {
    const fs::path subfolder = folder / L"台本";
    fs::create_directory(subfolder);
    const fs::path path = subfolder / L"𠮷野家の\U0001F600.txt";
    saveScript(path, "Tab[*]\n");
    EXPECT_EQ(readFile(path), "Tab[*]\r\n");
    EXPECT_EQ(loadScript(path, editorCapacity).text, "Tab[*]\n");
    EXPECT_EQ(mirunea::readablePath(path), folder.string() + "\\台本\\𠮷野家の😀.txt");

    // Half of a character: shown as its code, so the message still says which file it was.
    const fs::path broken = subfolder / std::wstring(
                                            L"a\xD842"
                                            L"b.txt");
    expectLoadRefusal<mirunea::EFOpenError>(
        broken, "ファイル " + folder.string() + "\\台本\\a\\uD842b.txt は開けません");
}

// The longest name NTFS takes: the side files' names are cut to fit beside it.
TEST_F(ScriptFile, TheLongestNameIsSavedNewAndAgain) {
    const std::string longest = std::string(251, 'n') + ".txt";
    saveScript(folder / longest, "first");
    saveScript(folder / longest, "second");
    EXPECT_EQ(readFile(folder / longest), "second");
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{longest});
}

// Every path goes to the system full and in the long form, so no call stops at MAX_PATH.
TEST(SystemPath, IsFullAndInTheLongForm) {
    const std::wstring workingFolder = fs::current_path().native();
    const struct {
        fs::path given;
        std::wstring forSystem;
    } cases[] = {
        {L"a.txt", L"\\\\?\\" + workingFolder + L"\\a.txt"},
        {L"C:\\x\\..\\y\\.\\a.txt", L"\\\\?\\C:\\y\\a.txt"},
        {L"C:/x/a.txt", L"\\\\?\\C:\\x\\a.txt"},
        {L"\\\\server\\share\\a.txt", L"\\\\?\\UNC\\server\\share\\a.txt"},
        {L"\\\\?\\C:\\x\\..\\a.txt", L"\\\\?\\C:\\x\\..\\a.txt"},
        {L"\\\\.\\NUL", L"\\\\.\\NUL"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mirunea::file_system::systemPath(c.given).native(), c.forSystem) << c.given.string();
    }
}

// Wine takes long paths in any form; this shows that saving, saving again and loading work where the
// side files' paths, or the file's own, pass MAX_PATH, and that messages show the path without the long
// form's prefix. The folder itself stays short enough for the C library's directory calls.
TEST_F(ScriptFile, PathsLongerThanMaxPathAreSavedLoadedAndShownAsGiven) {
    fs::path deep = folder;
    while (deep.native().size() < 180) deep /= std::wstring(20, L'd');
    fs::create_directories(deep);
    for (const std::size_t pathLength : {std::size_t(250), std::size_t(300)}) {
        SCOPED_TRACE(pathLength);
        const std::wstring name = std::wstring(pathLength - deep.native().size() - 5, L'n') + L".txt";
        const fs::path path = deep / name;
        ASSERT_EQ(path.native().size(), pathLength);
        saveScript(path, "first");
        saveScript(path, "second\n");
        EXPECT_EQ(loadScript(path, editorCapacity).text, "second\n");
        std::vector<std::wstring> names;
        for (const auto& entry : fs::directory_iterator(deep))
            names.push_back(entry.path().filename().native());
        EXPECT_EQ(names, std::vector<std::wstring>{name});
        expectLoadRefusal<mirunea::EFOpenError>(
            deep / (L"missing" + name),
            "ファイル " + (deep / (L"missing" + name)).string() + " は開けません");
        EXPECT_TRUE(::DeleteFileW(mirunea::file_system::systemPath(path).c_str()));
    }
}

// Messages show the path the user knows: UTF-8, without the prefix that lifts the length limit.
TEST(ReadablePath, ShowsWindowsPathsAsTheUserKnowsThem) {
    const struct {
        const wchar_t* path;
        const char* shown;
    } cases[] = {
        {L"C:\\台本\\𠮷.txt", "C:\\台本\\𠮷.txt"},
        {L"\\\\?\\C:\\台本\\a.txt", "C:\\台本\\a.txt"},
        {L"\\\\?\\UNC\\server\\share\\a.txt", "\\\\server\\share\\a.txt"},
        {L"C:\\a\xDC00\xD800.txt", "C:\\a\\uDC00\\uD800.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(mirunea::readablePath(c.path), c.shown);
}

// New copies a killed save left are of no use; a copy of old content may be one a message named.
TEST_F(ScriptFile, ALaterSaveRemovesTheNewCopiesAKilledSaveLeftBehind) {
    // A process that is still running: a suspended copy of this one.
    wchar_t self[MAX_PATH];
    ASSERT_GT(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION running{};
    ASSERT_TRUE(::CreateProcessW(self, nullptr, nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                                 &startup, &running));
    const fs::path path = folder / "script.txt";
    writeFile(path, "old");
    // Made by a process that no longer runs (no process has so high an id).
    const std::string gone = ".script.txt.mirunea-99999999-1a2b.";
    const std::string ofRunning = ".script.txt.mirunea-" + std::to_string(running.dwProcessId) + "-1a2b.tmp";
    for (const std::string& name :
         {gone + "tmp", gone + "bak", ofRunning, std::string(".other.txt.mirunea-99999999-1.tmp")}) {
        writeFile(folder / name, "left");
    }
    saveScript(path, "new");
    ::TerminateProcess(running.hProcess, 0);
    ::CloseHandle(running.hThread);
    ::CloseHandle(running.hProcess);
    std::vector<std::string> kept = {".other.txt.mirunea-99999999-1.tmp", ofRunning, gone + "bak",
                                     "script.txt"};
    std::ranges::sort(kept);
    EXPECT_EQ(filesInFolder(), kept);
}

}  // namespace
