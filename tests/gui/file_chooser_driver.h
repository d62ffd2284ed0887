#pragma once

#include <wx/timer.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Drives the real file dialog the next time one comes up, as a user would: looks at what it offers,
// picks a filter and a file (or types a name), then accepts or cancels.
class FileChooserDriver {
public:
    struct Answer {
        std::optional<std::filesystem::path> file;    // an existing file to select, for opening
        std::optional<std::filesystem::path> folder;  // with `typedName`, for saving
        std::string typedName;
        // Types `typedName` into the name box with real key presses, as a person does.
        bool typeOnKeyboard = false;
        // Accepts the typed name with the Enter key, as a person does, instead of the dialog's answer.
        bool pressEnter = false;
        std::optional<int> filterIndex;
        bool accept = true;
        // Runs after the dialog has taken the answer in, just before it is accepted.
        std::function<void()> beforeAccepting;
    };

    // What the dialog offered when it came up.
    struct Offer {
        std::string filename;  // the preselected file's full path, or the name offered for saving
        std::string folder;
        std::string filterName;
        std::string title;
    };

    explicit FileChooserDriver(Answer answer);

    bool answered() const { return step_ == Step::Done; }
    const Offer& offered() const { return offer_; }

private:
    enum class Step { WaitingForDialog, Typing, Accepting, PressingEnter, Done };
    void Tick(wxTimerEvent& event);

    Answer answer_;
    Offer offer_;
    Step step_ = Step::WaitingForDialog;
    bool typed_ = false;
    static constexpr int maxTicksWaitingForSelection = 50;
    int ticksWaitingForSelection_ = 0;
    bool enterPressed_ = false;
    int ticksAfterEnter_ = 0;
    wxTimer timer_;
};
