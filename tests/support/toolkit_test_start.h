#pragma once

#include <wx/string.h>

#include <cstring>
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

// Test discovery only lists the tests: it needs no toolkit and no display.
inline bool onlyListingTests(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
    }
    return false;
}
