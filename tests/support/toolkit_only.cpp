/*
 * Starts wxWidgets by hand around an application whose OnInit only sets the language and prepares
 * the toolkit.
 */
#include "tests/support/toolkit_only.h"

#include <wx/app.h>

#include <stdexcept>

#include "shell/application.h"
#include "shell/toolkit_language.h"

namespace {

// Its windows speak the user's language, as the program's do once it has started.
class ApplicationWithoutStartUp : public Application {
public:
    bool OnInit() override {
        followUserLanguageInToolkitStrings();
        return PrepareToolkit();
    }
};

}  // namespace

ToolkitOnly::ToolkitOnly(int& argc, char** argv) {
    wxApp::SetInstance(new ApplicationWithoutStartUp);
    const bool entered = wxEntryStart(argc, argv);
    if (!entered || !wxTheApp->CallOnInit()) {
        // Cleanup is due only if the entry succeeded.
        if (entered) wxEntryCleanup();
        throw std::runtime_error("cannot start the toolkit (is there a display?)");
    }
}

ToolkitOnly::~ToolkitOnly() {
    // OnExit comes first, as wxEntryCleanup deletes the application object.
    wxTheApp->OnExit();
    wxEntryCleanup();
}
