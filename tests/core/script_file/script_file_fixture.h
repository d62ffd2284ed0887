/*
 * Gives each test on real files a folder of its own and checks that a refused save or load throws
 * the expected error with the exact message. The fixture makes the folder before the test body and
 * clears it afterwards; the two refusal helpers work on whatever path the test gives them.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/script_file/script_file.h"
#include "tests/core/script_file/file_test_support.h"

namespace mirunea::test {

constexpr std::size_t editorCapacity = 1 << 20;

// A fresh folder for each test, removed with everything in it afterwards.
class ScriptFile : public testing::Test {
protected:
    void SetUp() override {
        folder = makeTemporaryFolder("mirunea-test");
        // An assertion, so that the test body never runs with an empty folder path.
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override {
        // Windows removes no read-only file.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        // Needs the folder's own rights restored first, or the walk could not list it.
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
        fs::remove_all(folder);
    }

    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified, and the tests compare whole lists.
        std::ranges::sort(names);
        return names;
    }

    template <typename Error>
    void expectRefusal(const fs::path& path, const std::string& text, const std::string& message) {
        // Taken before the save, so that a side file it leaves shows as an extra name; content is
        // not compared.
        const auto before = filesInFolder();
        try {
            mirunea::saveScript(path, text);
            ADD_FAILURE() << "saved " << path;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        EXPECT_EQ(filesInFolder(), before) << "a temporary file was left behind";
    }

    template <typename Error>
    void expectLoadRefusal(const fs::path& path, const std::string& message) {
        try {
            mirunea::loadScript(path, editorCapacity);
            ADD_FAILURE() << "loaded " << path;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }

    fs::path folder;
};

}  // namespace mirunea::test
