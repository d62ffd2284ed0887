#pragma once

#include <gtest/gtest.h>
#include <wx/string.h>

#include <string>

// What every GUI test program does before it starts the toolkit.

// Thrown for a failed wxWidgets assertion. Not a std::exception, so the application's guard lets it through.
struct WxAssertionFailure {
    std::string text;
};

inline void throwOnAssertion(const wxString& file, int line, const wxString& func, const wxString& cond,
                             const wxString& msg) {
    throw WxAssertionFailure{
        (file + ":" + std::to_string(line) + " " + func + ": " + cond + " " + msg).utf8_string()};
}

// Test discovery only lists the tests: it needs no toolkit and no display. Asked after
// testing::InitGoogleTest, which takes its own flags out of argv, so only its parsed flag still tells.
inline bool onlyListingTests() {
    return GTEST_FLAG_GET(list_tests);
}
