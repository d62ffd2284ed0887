#pragma once

#include <wx/app.h>

#include <stdexcept>

#include "shell/application.h"

// The program's application class and toolkit, started without the start-up steps, for as long as a
// benchmark runs.
class BenchToolkit {
public:
    explicit BenchToolkit(char* programName) {
        wxApp::SetInstance(new ToolkitOnly);
        int argc = 1;
        char* argv[] = {programName, nullptr};
        if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
            throw std::runtime_error("cannot start the toolkit (is there a display?)");
        }
    }
    ~BenchToolkit() {
        wxTheApp->OnExit();
        wxEntryCleanup();
    }
    BenchToolkit(const BenchToolkit&) = delete;
    BenchToolkit& operator=(const BenchToolkit&) = delete;

private:
    class ToolkitOnly : public Application {
    public:
        bool OnInit() override { return PrepareToolkit(); }
    };
};
