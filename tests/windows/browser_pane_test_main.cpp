// Runs the Windows tests of the browser pane inside a real wxWidgets application: the program's own
// application class with its guard around every handler, without the start-up steps, which the tests run
// themselves. On Windows the toolkit dispatches events between a test's steps only while an event loop
// is active, so one is kept active around the tests.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "application.h"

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

class TestApplication : public Application {
public:
    bool OnInit() override { return PrepareToolkit(); }
};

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
    int result;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        result = RUN_ALL_TESTS();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
