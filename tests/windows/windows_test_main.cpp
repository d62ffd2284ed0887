// Runs the Windows GUI tests inside a real wxWidgets application: the program's own application class
// with its guard around every handler, started without the start-up steps, which tests run themselves.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>

#include <cstdio>

#include "tests/support/toolkit_test_start.h"
#include "tests/windows/windows_test_support.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (onlyListingTests()) return RUN_ALL_TESTS();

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
