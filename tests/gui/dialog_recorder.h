#pragma once

#include <wx/modalhook.h>

#include <string>
#include <vector>

// Answers every modal dialog with OK instead of showing it, and records the message boxes among them.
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
