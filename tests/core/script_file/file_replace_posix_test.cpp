#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/errors/exceptions.h"
#include "core/script_file/script_file.h"
#include "tests/core/script_file/file_test_support_posix.h"

namespace {

namespace fs = std::filesystem;
using mirunea::saveScript;
using namespace mirunea::test;

// What saving must keep of a file besides its content.
struct Identity {
    ino_t inode;
    nlink_t links;
    uid_t owner;
    gid_t group;
    mode_t mode;
    bool operator==(const Identity&) const = default;
};

Identity identityOf(const fs::path& path) {
    const struct stat status = statusOf(path);
    return {status.st_ino, status.st_nlink, status.st_uid, status.st_gid, status.st_mode};
}

std::ostream& operator<<(std::ostream& out, const Identity& identity) {
    return out << "inode " << identity.inode << ", " << identity.links << " links, owner " << identity.owner
               << ":" << identity.group << ", mode " << std::oct << identity.mode << std::dec;
}

std::string attribute(const fs::path& path, const char* name) {
    std::string value(256, '\0');
    const ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
    value.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
    return value;
}

// An access control list in the kernel's format: a version, then (tag, permissions, id) entries.
std::string accessControlList(
    const std::vector<std::tuple<std::uint16_t, std::uint16_t, std::uint32_t>>& entries) {
    std::string list;
    const auto put = [&](std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) list += static_cast<char>(value >> (8 * i) & 0xFF);
    };
    put(2, 4);
    for (const auto& [tag, permissions, id] : entries) {
        put(tag, 2);
        put(permissions, 2);
        put(id, 4);
    }
    return list;
}

class FileReplace : public testing::Test {
protected:
    void SetUp() override {
        folder = makeTemporaryFolder("mirunea-replace-test");
        ASSERT_FALSE(folder.empty());
        // Other users take part in some tests.
        fs::permissions(folder, fs::perms::all);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::vector<std::string> namesIn(const fs::path& where) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(where))
            names.push_back(entry.path().filename().string());
        std::ranges::sort(names);
        return names;
    }
    // Copies of old content that were not cleaned up, in the spare folders a save may use.
    std::vector<std::string> copiesLeftOf(const std::string& name) const {
        std::vector<std::string> copies;
        for (const fs::path& spare : {fs::path("/var/tmp"), fs::temp_directory_path()}) {
            for (const auto& entry : fs::directory_iterator(spare)) {
                if (entry.path().filename().string().starts_with("." + name + ".mirunea-"))
                    copies.push_back(entry.path());
            }
        }
        return copies;
    }

    fs::path folder;
};

TEST_F(FileReplace, HardLinksSymbolicLinksAndDanglingLinksStayWhatTheyWere) {
    const fs::path file = folder / "script.txt";
    const fs::path otherName = folder / "other-name.txt";
    writeFile(file, "old");
    fs::create_hard_link(file, otherName);
    const Identity before = identityOf(file);
    saveScript(file, "new");
    EXPECT_EQ(readFile(otherName), "new");
    EXPECT_EQ(identityOf(file), before);

    const fs::path link = folder / "link.txt";
    fs::create_symlink("script.txt", link);
    saveScript(link, "through the link");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(otherName), "through the link");

    // A link to a file that does not exist yet: the file it names is made, and the link stays.
    fs::create_directory(folder / "sub");
    const fs::path dangling = folder / "dangling.txt";
    fs::create_symlink("sub/target.txt", dangling);
    saveScript(dangling, "made");
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(readFile(folder / "sub" / "target.txt"), "made");
    EXPECT_EQ(namesIn(folder),
              (std::vector<std::string>{"dangling.txt", "link.txt", "other-name.txt", "script.txt", "sub"}));
}

TEST_F(FileReplace, TheModeOfTheFileIsKept) {
    const fs::path path = folder / "mode.txt";
    writeFile(path, "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    saveScript(path, "new");
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FileReplace, AccessControlListsAndExtendedAttributesAreKept) {
    const fs::path file = folder / "shared.txt";
    writeFile(file, "old");
    // Owner rw, nobody rw, owning group r, mask rw, others nothing.
    const std::string acl = accessControlList(
        {{0x01, 6, ~0u}, {0x02, 6, nobody}, {0x04, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 0, ~0u}});
    if (::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0 ||
        ::setxattr(file.c_str(), "user.origin", "kept", 4, 0) != 0) {
        GTEST_SKIP() << "the file system under " << folder
                     << " takes no access control lists or user attributes";
    }
    const std::string aclBefore = attribute(file, "system.posix_acl_access");
    const mode_t modeBefore = statusOf(file).st_mode;
    saveScript(file, "new");
    EXPECT_EQ(readFile(file), "new");
    EXPECT_EQ(attribute(file, "system.posix_acl_access"), aclBefore);
    EXPECT_EQ(attribute(file, "user.origin"), "kept");
    EXPECT_EQ(statusOf(file).st_mode, modeBefore);
}

TEST_F(FileReplace, RootKeepsTheOwnerOfAnotherUsersFile) {
    if (!runningAsRoot()) GTEST_SKIP() << "only root can save another user's private file";
    const fs::path file = folder / "private.txt";
    writeFile(file, "old");
    ASSERT_EQ(::chown(file.c_str(), nobody, nogroup), 0);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    const Identity before = identityOf(file);
    saveScript(file, "new");
    const Identity after = identityOf(file);
    EXPECT_EQ(readFile(file), "new");
    EXPECT_EQ(after.owner, before.owner);
    EXPECT_EQ(after.group, before.group);
    EXPECT_EQ(after.mode, before.mode);
}

// An ordinary user saving a file it may write, where the careful rename would lose something or is
// not allowed: the file is written in place and keeps everything but its content.
TEST_F(FileReplace, AnOrdinaryUserSavesInPlaceWhereRenamingCannot) {
    if (!runningAsRoot()) GTEST_SKIP() << "needs root to set up files of other users and to become nobody";
    struct Case {
        const char* name;
        fs::perms folderMode;
        gid_t fileGroup;
        mode_t fileMode;
    };
    const Case cases[] = {
        {"a folder the user cannot write",
         fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec, 0, 0666},
        {"another user's file in a sticky folder", fs::perms::all | fs::perms::sticky_bit, 0, 0666},
        {"a group-shared file in a folder without set-group-id", fs::perms::all, nogroup, 0664},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path sub = folder / "sub";
        fs::create_directory(sub);
        const fs::path file = sub / "script.txt";
        writeFile(file, "old content");
        ASSERT_EQ(::chown(file.c_str(), 0, c.fileGroup), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        fs::permissions(sub, c.folderMode);
        const Identity before = identityOf(file);

        const ChildOutcome outcome = runAsNobody([&] { saveScript(file, "new"); });
        EXPECT_FALSE(outcome.threw) << outcome.message;
        EXPECT_EQ(readFile(file), "new");
        EXPECT_EQ(identityOf(file), before);
        EXPECT_EQ(namesIn(sub), std::vector<std::string>{"script.txt"});
        EXPECT_EQ(copiesLeftOf("script.txt"), std::vector<std::string>{});
        fs::remove_all(sub);
    }
}

TEST_F(FileReplace, LongNamesAndPathsLongerThanTheSystemTakesAreSaved) {
    const std::string longestName = std::string(251, 'n') + ".txt";
    saveScript(folder / longestName, "first");
    saveScript(folder / longestName, "second");
    EXPECT_EQ(readFile(folder / longestName), "second");
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{longestName});

    // The folder's own path fits; with the name, the whole does not.
    fs::path deep = folder;
    while (deep.string().size() < 3900) deep /= std::string(200, 'd');
    fs::create_directories(deep);
    ASSERT_GT((deep / longestName).string().size(), std::size_t(PATH_MAX));
    saveScript(deep / longestName, "first");
    saveScript(deep / longestName, "second");
    EXPECT_EQ(namesIn(deep), std::vector<std::string>{longestName});
    const fs::path workingFolder = fs::current_path();
    fs::current_path(deep);
    EXPECT_EQ(readFile(longestName), "second");
    fs::remove(longestName);  // too long a path for removing the folder afterwards
    fs::current_path(workingFolder);
}

TEST_F(FileReplace, AFailedWriteLeavesTheOldContentOrRefusesBeforeWriting) {
    const fs::path file = folder / "script.txt";
    const std::string old = "old\r\n";
    writeFile(file, old);
    const Identity before = identityOf(file);
    const std::string longText(100, 'x');
    {
        // Room for the old content and a copy of it, not for the new content.
        FileSizeLimit limit(50);
        try {
            saveScript(file, longText);
            ADD_FAILURE() << "saved";
        } catch (const mirunea::EWriteError& e) {
            EXPECT_EQ(std::string(e.what()), "ストリームへの書き込みエラー");
        }
    }
    EXPECT_EQ(readFile(file), old);
    EXPECT_EQ(identityOf(file), before);

    writeFile(file, longText);
    {
        // No room for the new content beside the old, nor for a copy of the old content anywhere.
        FileSizeLimit limit(50);
        try {
            saveScript(file, std::string(100, 'y'));
            ADD_FAILURE() << "saved";
        } catch (const mirunea::EWriteError& e) {
            EXPECT_EQ(std::string(e.what()), "ストリームへの書き込みエラー：空きが足りないため、ファイル " +
                                                 file.string() + " は元のままです");
        }
    }
    EXPECT_EQ(readFile(file), longText);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"script.txt"});
    EXPECT_EQ(copiesLeftOf("script.txt"), std::vector<std::string>{});
}

// New copies a killed save left are of no use; a copy of old content may be one a message named.
TEST_F(FileReplace, ALaterSaveRemovesTheNewCopiesAKilledSaveLeftBehind) {
    const fs::path file = folder / "script.txt";
    writeFile(file, "old");
    // Made by a process that no longer runs (beyond the highest process id), and one by a running one.
    const std::string gone = ".script.txt.mirunea-99999999-1a2b.";
    const std::string running = ".script.txt.mirunea-1-1a2b.tmp";
    for (const std::string& name :
         {gone + "tmp", gone + "bak", running, std::string(".other.txt.mirunea-99999999-1.tmp")}) {
        writeFile(folder / name, "left");
    }
    saveScript(file, "new");
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{".other.txt.mirunea-99999999-1.tmp", running,
                                                         gone + "bak", "script.txt"}));
}

// A write in place that fails, and whose restoring write fails too, names the copy of the old content;
// the next save of the same file, by the same process, leaves that copy alone.
TEST_F(FileReplace, TheCopyAMessageNamedOutlivesTheNextSave) {
    const fs::path file = folder / "script.txt";
    const std::string old = "old content\r\n";
    writeFile(file, old);
    fs::create_hard_link(file, folder / "other-name.txt");  // so the file is written in place
    std::string message;
    {
        FileSizeLimit limit(50, 4);
        try {
            saveScript(file, std::string(100, 'x'));
            ADD_FAILURE() << "saved";
        } catch (const mirunea::EWriteError& e) {
            message = e.what();
        }
    }
    const std::string before = "ストリームへの書き込みエラー：ファイル " + file.string() + " の元の内容は ";
    const std::string after = " に残してあります";
    ASSERT_TRUE(message.starts_with(before) && message.ends_with(after)) << message;
    const fs::path copy = message.substr(before.size(), message.size() - before.size() - after.size());
    EXPECT_EQ(readFile(copy), old);

    saveScript(file, "new");
    EXPECT_EQ(readFile(file), "new");
    EXPECT_TRUE(fs::exists(copy)) << copy;
    EXPECT_EQ(readFile(copy), old);
    fs::remove(copy);
}

TEST_F(FileReplace, SmallAndFullFileSystemsTakeWhatWritingInPlaceWould) {
    // 16 pages: the old and the new content do not fit together.
    const auto small = mountTmpfs("size=64k,nr_inodes=16");
    if (!small->failure().empty()) GTEST_SKIP() << small->failure();
    const fs::path file = small->point() / "big.txt";
    writeFile(file, std::string(40000, 'o'));
    const std::string newText(40000, 'n');
    saveScript(file, newText);
    EXPECT_EQ(readFile(file), newText);

    // Every inode used: no new file can be made beside the old one.
    for (int i = 0;
         writeFile(small->point() / std::to_string(i), ""), fs::exists(small->point() / std::to_string(i));
         ++i) {
    }
    saveScript(file, "after the inodes ran out");
    EXPECT_EQ(readFile(file), "after the inodes ran out");
    EXPECT_EQ(copiesLeftOf("big.txt"), std::vector<std::string>{});
}

TEST_F(FileReplace, FatFileSystemsThatCannotStoreModesAreSavedTwice) {
    const fs::path image = folder / "fat.img";
    const fs::path point = folder / "fat";
    fs::create_directory(point);
    const std::string make =
        "truncate -s 4M '" + image.string() + "' && mkfs.vfat '" + image.string() + "' >/dev/null 2>&1";
    const std::string mount =
        "fusefat -o rw+ '" + image.string() + "' '" + point.string() + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0 || std::system(mount.c_str()) != 0 || !isMountPoint(point)) {
        GTEST_SKIP()
            << "cannot make and mount a FAT image through FUSE here (needs mkfs.vfat, fusefat and /dev/fuse)";
    }
    Mount fat("", point, "fusermount -u '" + point.string() + "'");
    const fs::path file = point / "SCRIPT.TXT";
    saveScript(file, "first");
    saveScript(file, "second\n");
    EXPECT_EQ(readFile(file), "second\r\n");
    EXPECT_EQ(namesIn(point), std::vector<std::string>{"SCRIPT.TXT"});
}

}  // namespace
