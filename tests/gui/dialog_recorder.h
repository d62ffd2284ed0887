#pragma once

#include <wx/modalhook.h>

#include <string>
#include <vector>

// Answers every message box with OK instead of showing it, and records it. Other modal dialogs are
// counted and shown as usual, for the test to drive.
class DialogRecorder : public wxModalDialogHook {
public:
    struct MessageBox {
        std::string caption;
        std::string message;
        long style;
    };

    DialogRecorder() { Register(); }
    ~DialogRecorder() override { Unregister(); }

    int dialogsShown = 0;
    std::vector<MessageBox> messageBoxes;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}
};
