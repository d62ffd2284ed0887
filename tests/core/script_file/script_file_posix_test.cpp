/*
 * Checks loading and saving where POSIX systems differ from Windows: special files, permission
 * bits and names made of arbitrary bytes. Refusals go through the fixture's helper, apart from the
 * permission test, which has to change user when run as root.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/errors/exceptions.h"
#include "core/script_file/readable_path.h"
#include "core/script_file/script_file.h"
#include "tests/core/script_file/file_test_support_posix.h"
#include "tests/core/script_file/script_file_fixture.h"

namespace {

namespace fs = std::filesystem;
using mirunea::loadScript;
using mirunea::saveScript;
using namespace mirunea::test;

TEST_F(ScriptFile, LoadRefusesWhatIsNotAnOrdinaryFileWithoutHanging) {
    const fs::path fifo = folder / "fifo";
    // Opening a FIFO for reading normally blocks until a writer comes, so a load that did not
    // guard against this would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    expectLoadRefusal<mirunea::EFOpenError>(
        folder / "missing.txt", "ファイル " + (folder / "missing.txt").string() + " は開けません");
    // Files under /proc and /sys claim a size they do not have; they are not text the user wrote.
    std::vector<fs::path> others = {folder, fifo, "/dev/zero", "/proc/self/stat"};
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
    // Lets "nobody" pass through the folder, so that the refusal comes from the file's own mode.
    fs::permissions(folder, fs::perms::others_exec, fs::perm_options::add);
    // Root reads files whatever their mode, so the load runs as another user; that child's message
    // comes back in the outcome.
    const auto outcome =
        runningAsRoot() ? runAsNobody([&] { loadScript(path, editorCapacity); }) : ChildOutcome{};
    if (runningAsRoot()) {
        EXPECT_EQ(outcome.message, "ファイル " + path.string() + " は開けません");
    } else {
        // The owner could still read the file until now; without this the load would succeed.
        fs::permissions(path, fs::perms::none);
        EXPECT_THROW(loadScript(path, editorCapacity), mirunea::EFOpenError);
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
    // Lists the top folder only, so it shows that the subfolder's name kept its raw byte, not what
    // lies inside.
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"dir\xff"});

    const std::string shownFolder = folder.string() + "/dir\\xFF";
    EXPECT_EQ(mirunea::readablePath(path), shownFolder + "/bad\\xFF\\x82\\xA0name.txt");
    expectLoadRefusal<mirunea::EFOpenError>(subfolder / "\x82\xA0.txt",
                                            "ファイル " + shownFolder + "/\\x82\\xA0.txt は開けません");
}

}  // namespace
