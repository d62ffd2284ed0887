// Runs the Windows GUI tests inside a real wxWidgets application: the program's own application class
// with its guard around every handler, started without the start-up steps, which tests run themselves.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "windows_test_support.h"

namespace {

// Thrown for a failed wxWidgets assertion. Not a std::exception, so the application's guard lets it through.
struct WxAssertionFailure {
    std::string text;
};

void throwOnAssertion(const wxString& file, int line, const wxString& func, const wxString& cond,
                      const wxString& msg) {
    throw WxAssertionFailure{
        (file + ":" + std::to_string(line) + " " + func + ": " + cond + " " + msg).utf8_string()};
}

bool onlyListingTests(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (onlyListingTests(argc, argv)) return RUN_ALL_TESTS();

    wxSetAssertHandler(throwOnAssertion);
    wxApp::SetInstance(new TestApplication);
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(toolkitArgc, toolkitArgv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot start the toolkit\n");
        return 1;
    }
    int result = 0;
    {
        // Without an active loop, wxYield dispatches nothing on this system.
        wxGUIEventLoop loop;
        wxEventLoopActivator activeLoop(&loop);
        result = RUN_ALL_TESTS();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
