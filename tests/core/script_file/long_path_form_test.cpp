/*
 * Checks, path by path, that a full drive or server path is rewritten to the long form, with
 * forward slashes turned to backslashes, and that other paths come back unchanged.
 */
#include "core/script_file/long_path_form.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using mirunea::long_path::longPathForm;

// Cuts each wide character to a char, which loses nothing for the ASCII paths in this file and
// lets a failure print them as plain text. Not usable for names beyond ASCII.
std::string narrow(const std::wstring& wide) {
    return {wide.begin(), wide.end()};
}

TEST(LongPathForm, DrivesAndServersGetThePrefixEverythingElseStaysAsItIs) {
    const struct {
        const wchar_t* full;
        const wchar_t* forSystem;
    } cases[] = {
        {L"C:\\scripts\\a.txt", L"\\\\?\\C:\\scripts\\a.txt"},
        {L"d:\\a.txt", L"\\\\?\\d:\\a.txt"},
        {L"C:/scripts/a.txt", L"\\\\?\\C:\\scripts\\a.txt"},
        {L"C:\\", L"\\\\?\\C:\\"},
        {L"\\\\server\\share\\a.txt", L"\\\\?\\UNC\\server\\share\\a.txt"},
        {L"//server/share/a.txt", L"\\\\?\\UNC\\server\\share\\a.txt"},
        // Already in the long form, or a device: handed over unchanged.
        {L"\\\\?\\C:\\scripts\\a.txt", L"\\\\?\\C:\\scripts\\a.txt"},
        {L"\\\\?\\UNC\\server\\share\\a.txt", L"\\\\?\\UNC\\server\\share\\a.txt"},
        {L"\\\\.\\NUL", L"\\\\.\\NUL"},
        {L"\\\\.\\pipe\\name", L"\\\\.\\pipe\\name"},
        // Not full paths: nothing the long form could hold.
        {L"", L""},
        {L"a.txt", L"a.txt"},
        {L"C:a.txt", L"C:a.txt"},
        {L"\\a.txt", L"\\a.txt"},
        {L"\\\\", L"\\\\"},
        {L"1:\\a.txt", L"1:\\a.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(narrow(longPathForm(c.full)), narrow(c.forSystem)) << narrow(c.full);
    }
}

}  // namespace
