// Runs the GUI tests inside a real wxWidgets application: the program's own application class with its
// guard around every handler, started without the start-up steps, which tests run themselves.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/gui/gui_test_support.h"
#include "tests/support/toolkit_test_start.h"

namespace {

// "--env=NAME=VALUE" arguments set the desktop a run stands for (locale, text scale) before the toolkit,
// fontconfig or the C library read the environment.
void applyEnvironmentArguments(int argc, char** argv) {
    constexpr std::string_view prefix = "--env=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.substr(0, prefix.size()) != prefix) continue;
        const std::string assignment(argument.substr(prefix.size()));
        const size_t equals = assignment.find('=');
        if (equals != std::string::npos) {
            setenv(assignment.substr(0, equals).c_str(), assignment.substr(equals + 1).c_str(), 1);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (onlyListingTests()) return RUN_ALL_TESTS();
    applyEnvironmentArguments(argc, argv);

    wxSetAssertHandler(throwOnAssertion);
    wxApp::SetInstance(new TestApplication);
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(toolkitArgc, toolkitArgv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot start the toolkit (is there a display?)\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
