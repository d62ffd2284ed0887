/*
 * Checks how a chosen path gets its .txt extension. Saving decides by the name alone, while
 * opening also depends on whether the file exists.
 */
#include "core/script_file/default_extension.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// Only the last part of the path counts, so the dot in the folder "v1.2" does not pass for an
// extension.
TEST(DefaultExtension, SavingAddsTxtOnlyToNamesWithoutAnExtension) {
    const struct {
        const char* chosen;
        const char* saved;
    } cases[] = {
        {"/tmp/script", "/tmp/script.txt"},
        {"/tmp/script.txt", "/tmp/script.txt"},
        {"/tmp/script.TXT", "/tmp/script.TXT"},
        {"/tmp/script.ini", "/tmp/script.ini"},
        {"/tmp/v1.2/script", "/tmp/v1.2/script.txt"},
        {"/tmp/スクリプト", "/tmp/スクリプト.txt"},
        {"/tmp/\x83X\x83N", "/tmp/\x83X\x83N.txt"},
        // No file name at all is not made into one called ".txt".
        {"", ""},
        {"/tmp/", "/tmp/"},
    };
    for (const auto& c : cases) EXPECT_EQ(mirunea::pathForSaving(c.chosen), fs::path(c.saved)) << c.chosen;
}

TEST(DefaultExtension, OpeningKeepsAnExistingNameWithoutExtension) {
    const fs::path folder = fs::path(testing::TempDir()) / "default_extension_test";
    fs::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file exists before the
    // first check.
    std::ofstream(folder / "Makefile") << "x";
    EXPECT_EQ(mirunea::pathForOpening(folder / "Makefile"), folder / "Makefile");
    EXPECT_EQ(mirunea::pathForOpening(folder / "missing"), folder / "missing.txt");
    fs::remove_all(folder);
}

}  // namespace
