#pragma once

#include <wx/app.h>
#include <wx/event.h>

#include <memory>

class BrowserEngine;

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

    // Brings the program up: browser engine, title, main window, About box, main window shown. On a
    // failure the error box is shown and false is returned: the program must then end.
    bool StartUp();

    // What the toolkit needs before any window: font stand-ins, control style, the compiled layouts.
    // False when it failed; the error box has then been shown.
    bool PrepareToolkit();

protected:
    // The first start-up step, where the browser engine's process-wide context comes into being.
    virtual std::unique_ptr<BrowserEngine> StartBrowserEngine();

private:
    void EndWithMainWindow(wxCloseEvent& event);
    void EndWithoutMainWindow();

    std::unique_ptr<BrowserEngine> browserEngine_;
};
