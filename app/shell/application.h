#pragma once

#include <wx/app.h>
#include <wx/event.h>

#include <memory>

class BrowserEngine;
class TAboutBox;

// The application: start-up in its fixed order, the one guard around every event handler, and the end.
class Application : public wxApp {
public:
    Application();
    ~Application() override;

    bool OnInit() override;
    int OnExit() override;

    // Every handler of every window runs through here: an error escaping it is reported, then the
    // program carries on with the windows as the handler left them.
    void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const override;
    bool OnExceptionInMainLoop() override;
    // A key or a mouse button that comes before the rest of start-up has run waits for it, and is
    // dropped if it fails.
    int FilterEvent(wxEvent& event) override;

    // Brings the program up to its first paint: browser engine, title, main window, main window shown. On
    // a failure the error box is shown and false is returned: the program must then end. The rest of
    // start-up follows right after the main window's first paint (FinishStartUp).
    bool StartUp();

    // The start-up steps the main window's first paint does not need: the toolkit's own strings in the
    // user's language, the engine's own last steps, the About box. Runs once, before any input is handled; a
    // failure shows the error box and ends the program, as a failure of the steps before does, and false is
    // returned.
    bool FinishStartUp();

    // What the toolkit needs before any window: font stand-ins, control style, the compiled layouts.
    // False when it failed; the error box has then been shown.
    bool PrepareToolkit();

protected:
    // The first start-up step, where the browser engine's process-wide context comes into being.
    virtual std::unique_ptr<BrowserEngine> StartBrowserEngine();
    // The last start-up step.
    virtual TAboutBox* CreateAboutBox();

private:
    void EndWithMainWindow(wxCloseEvent& event);
    void EndWithoutMainWindow();

    std::unique_ptr<BrowserEngine> browserEngine_;
    bool restOfStartUpPending_ = false;
};
