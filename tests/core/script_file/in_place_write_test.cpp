/*
 * Checks how a file is overwritten in place: old content that is not empty is first copied to some
 * folder, then the new bytes are written, and a failed write is undone by writing the old content
 * back. FakeFile plays the file, its free space and its folders from memory, so a table row can
 * choose which write or copy fails. The last test puts WritesFail around a real file instead, to
 * see what a failure leaves on disk and that a later save keeps it.
 */
#include "core/script_file/in_place_write.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/core/script_file/script_file_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace mirunea::file_system;
using mirunea::test::ScriptFile;

// A file in memory whose writes, reads and copies fail as a case asks; a failed write leaves half of
// what it was given.
class FakeFile : public InPlaceFile {
public:
    std::optional<std::string> content;  // nothing: it cannot be read
    int writesThatFail = 0;              // the first ones fail
    // Nothing means the free space is unknown, which the cases below treat as room enough.
    std::optional<std::uint64_t> freeSpace;
    std::set<fs::path> foldersThatTakeCopies;

    std::map<fs::path, std::string> copies;
    std::vector<fs::path> foldersTried;

    std::optional<std::string> readAll() override { return content; }
    bool writeWhole(std::string_view bytes) override {
        // The count is taken down at each write, so only the first ones fail: with 1, writing the
        // new bytes fails and writing the old ones back succeeds; with 2, both fail.
        const bool fails = writesThatFail-- > 0;
        // Half is rounded down: "new" is cut to "n", and "old" written back is cut to "o", which
        // is the content the row with two failing writes expects.
        content = std::string(fails ? bytes.substr(0, bytes.size() / 2) : bytes);
        return !fails;
    }
    fs::path folder() const override { return "beside"; }
    std::optional<std::uint64_t> freeSpaceBeside() override { return freeSpace; }
    std::vector<fs::path> spareFolders() override { return {"spare", "other-spare"}; }
    std::optional<fs::path> makeCopy(const fs::path& folder, std::string_view bytes) override {
        foldersTried.push_back(folder);
        if (!foldersThatTakeCopies.contains(folder)) return std::nullopt;
        lastCopy_ = folder / "copy";
        copies[lastCopy_] = std::string(bytes);
        return lastCopy_;
    }
    void removeCopy() override { copies.erase(lastCopy_); }

private:
    fs::path lastCopy_;
};

TEST(InPlaceWrite, TheCopyStaysOnlyWhenTheFileCannotBeMadeWholeAgain) {
    const struct Case {
        const char* what;
        std::optional<std::string> old;
        int writesThatFail;
        std::set<fs::path> foldersThatTakeCopies;
        ReplaceResult result;
        const char* keptAt;
        std::optional<std::string> contentAfter;
        std::map<fs::path, std::string> copiesAfter;
    } cases[] = {
        {"written", "old", 0, {"beside"}, ReplaceResult::Replaced, "", "new", {}},
        {"an empty file needs no copy", "", 0, {}, ReplaceResult::Replaced, "", "new", {}},
        {"unreadable", std::nullopt, 0, {"beside"}, ReplaceResult::CannotCreate, "", std::nullopt, {}},
        {"no copy anywhere: not written", "old", 0, {}, ReplaceResult::NoRoom, "", "old", {}},
        {"the old content written back", "old", 1, {"beside"}, ReplaceResult::WriteFailed, "", "old", {}},
        {"nor that: the copy is named and stays",
         "old",
         2,
         {"beside"},
         ReplaceResult::WriteFailed,
         "beside/copy",
         "o",
         {{"beside/copy", "old"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFile file;
        file.content = c.old;
        file.writesThatFail = c.writesThatFail;
        file.foldersThatTakeCopies = c.foldersThatTakeCopies;
        const Replacement replacement = writeInPlace(file, "new");
        EXPECT_EQ(replacement.result, c.result);
        EXPECT_EQ(replacement.oldContentKeptAt, fs::path(c.keptAt));
        EXPECT_EQ(file.content, c.contentAfter);
        EXPECT_EQ(file.copies, c.copiesAfter);
    }
}

TEST(InPlaceWrite, TheCopyGoesBesideTheFileOnlyWhenBothContentsFitThere) {
    const std::string old(10, 'o');
    const std::string bytes(5, 'n');
    // The two contents need 10 + 5 = 15 bytes. Exactly 15 free is not enough, so the file's own
    // folder is tried last; with 16 it comes first.
    const struct {
        std::optional<std::uint64_t> freeSpace;
        std::vector<fs::path> order;
    } cases[] = {
        {std::nullopt, {"beside", "spare", "other-spare"}},
        {16, {"beside", "spare", "other-spare"}},
        {15, {"spare", "other-spare", "beside"}},
        {0, {"spare", "other-spare", "beside"}},
    };
    for (const auto& c : cases) {
        FakeFile file;
        file.content = old;
        file.freeSpace = c.freeSpace;
        // No folder takes a copy here, so each one is tried and the whole order is recorded.
        EXPECT_EQ(writeInPlace(file, bytes).result, ReplaceResult::NoRoom);
        EXPECT_EQ(file.foldersTried, c.order) << c.freeSpace.value_or(-1);
    }
}

// Sizes that a 32-bit system holds but whose sum does not fit in 32 bits.
TEST(InPlaceWrite, RoomIsAddedUpIn64Bits) {
    constexpr std::uint64_t gibibyte = std::uint64_t(1) << 30;
    // In 32 bits, 3 GiB + 2 GiB would wrap to 1 GiB, and 2 GiB free would wrongly seem enough. The
    // sum of 5 GiB must also be exceeded, not just met.
    const struct {
        std::optional<std::uint64_t> freeSpace;
        std::uint64_t oldSize;
        std::uint64_t newSize;
        bool room;
    } cases[] = {
        {std::nullopt, 3 * gibibyte, 2 * gibibyte, true},
        {2 * gibibyte, 3 * gibibyte, 2 * gibibyte, false},
        {5 * gibibyte, 3 * gibibyte, 2 * gibibyte, false},
        {5 * gibibyte + 1, 3 * gibibyte, 2 * gibibyte, true},
    };
    for (const auto& c : cases) EXPECT_EQ(roomBeside(c.freeSpace, c.oldSize, c.newSize), c.room);
}

// The system's own file, whose writes fail: the fault a full or failing disk would cause.
class WritesFail : public InPlaceFile {
public:
    explicit WritesFail(InPlaceFile& real) : real_(real) {}
    std::optional<std::string> readAll() override { return real_.readAll(); }
    // Fails without touching the real file, so neither the new content nor the old one written
    // back arrives, and the copy has to stay.
    bool writeWhole(std::string_view) override { return false; }
    fs::path folder() const override { return real_.folder(); }
    std::optional<std::uint64_t> freeSpaceBeside() override { return real_.freeSpaceBeside(); }
    std::vector<fs::path> spareFolders() override { return real_.spareFolders(); }
    std::optional<fs::path> makeCopy(const fs::path& folder, std::string_view bytes) override {
        return real_.makeCopy(folder, bytes);
    }
    void removeCopy() override { real_.removeCopy(); }

private:
    InPlaceFile& real_;
};

// The copy a failed write names in its message is the user's now: the next save, by the same process,
// leaves it alone.
TEST_F(ScriptFile, TheCopyAFailedWriteNamesOutlivesTheNextSave) {
    const fs::path path = folder / "script.txt";
    mirunea::test::writeFile(path, "old\r\n");
    Replacement failed;
    {
        // The open file is released at the end of this block, so the checks after it show that the
        // copy outlives it.
        const auto file = openInPlace(path);
        ASSERT_NE(file, nullptr);
        WritesFail failing(*file);
        failed = writeInPlace(failing, "new");
    }
    ASSERT_EQ(failed.result, ReplaceResult::WriteFailed);
    ASSERT_FALSE(failed.oldContentKeptAt.empty());
    EXPECT_EQ(mirunea::test::readFile(failed.oldContentKeptAt), "old\r\n");

    mirunea::saveScript(path, "new");
    EXPECT_EQ(mirunea::test::readFile(path), "new");
    EXPECT_EQ(mirunea::test::readFile(failed.oldContentKeptAt), "old\r\n");
    // The copy may lie in a spare folder, outside the one TearDown clears.
    fs::remove(failed.oldContentKeptAt);
}

}  // namespace
