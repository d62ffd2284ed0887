#include "shell/application.h"

#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/xrc/xmlres.h>

#include <exception>

#include "about/about_box.h"
#include "look/control_style.h"
#include "look/font_substitution.h"
#include "shell/error_box.h"
#include "shell/main_window.h"
#include "shell/start_up_show.h"
#include "shell/toolkit_language.h"
#include "shell/window_taken_away.h"
#include "web_engine/browser_engine.h"

void InitLayoutResources();

namespace {

// A key, or a mouse button pressed or turned: what the user does, as against what the toolkit does to
// the windows on its own, such as focusing the main window once it is shown.
bool isUserAction(const wxEvent& event) {
    if (dynamic_cast<const wxKeyEvent*>(&event) != nullptr) return true;
    const auto* mouse = dynamic_cast<const wxMouseEvent*>(&event);
    return mouse != nullptr && (mouse->ButtonDown() || mouse->GetEventType() == wxEVT_MOUSEWHEEL);
}

}  // namespace

Application::Application() {
    // Before the toolkit starts, which takes about as long.
    startReadingFontConfiguration();
}

Application::~Application() = default;

bool Application::OnInit() {
    return PrepareToolkit() && StartUp();
}

bool Application::PrepareToolkit() {
    try {
        substituteWindowsFonts();
        useCompactControls();
        wxImage::AddHandler(new wxPNGHandler);  // the compiled-in pictures
        wxXmlResource::Get()->InitAllHandlers();
        InitLayoutResources();
        return true;
    } catch (const std::exception&) {
        reportCurrentError();
        return false;
    }
}

bool Application::StartUp() {
    try {
        browserEngine_ = StartBrowserEngine();
        SetAppDisplayName(wxString::FromUTF8(applicationTitle.data(), applicationTitle.size()));
        Form1 = new TForm1(*browserEngine_);
        SetTopWindow(Form1);
        Form1->Bind(wxEVT_CLOSE_WINDOW, &Application::EndWithMainWindow, this);
        whenTakenAway(*Form1, [this] { EndWithoutMainWindow(); });
        showAsStarted(*Form1);
        restOfStartUpPending_ = true;
        afterFirstShowing(*Form1, [this] { FinishStartUp(); });
        return true;
    } catch (const std::exception&) {
        reportCurrentError();
        // The main window was never shown.
        if (Form1 != nullptr) Form1->Destroy();
        Form1 = nullptr;
        return false;
    }
}

bool Application::FinishStartUp() {
    // Not again, nor for the error box's own input below; nor once the main window has gone.
    if (!restOfStartUpPending_ || Form1 == nullptr) return true;
    restOfStartUpPending_ = false;
    try {
        // The main window shows none of the toolkit's own strings; the About box and every dialog do.
        followUserLanguageInToolkitStrings();
        browserEngine_->FinishStarting();
        AboutBox = CreateAboutBox();
        return true;
    } catch (const std::exception&) {
        reportCurrentError();
        EndWithoutMainWindow();
        return false;
    }
}

int Application::FilterEvent(wxEvent& event) {
    if (restOfStartUpPending_ && isUserAction(event) && !FinishStartUp()) return Event_Ignore;
    return wxApp::FilterEvent(event);
}

void Application::EndWithMainWindow(wxCloseEvent&) {
    // Granted at once, whatever the editor holds; the hidden About box must not keep the program alive.
    Form1->Destroy();
    Form1 = nullptr;
    ExitMainLoop();
}

void Application::EndWithoutMainWindow() {
    // The main loop can only be ended once it runs again, when the dialogs' own loops have returned, and
    // the main window destroyed only then: the handlers that opened those loops may still use it on their
    // way out.
    Form1->Hide();
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        if (GetMainLoop() != nullptr && GetMainLoop()->IsRunning()) ExitMainLoop();
    });
}

std::unique_ptr<BrowserEngine> Application::StartBrowserEngine() {
    return std::make_unique<BrowserEngine>();
}

TAboutBox* Application::CreateAboutBox() {
    return new TAboutBox();
}

int Application::OnExit() {
    // Windows go before the engine they depend on, the last created first; a main window that was closed
    // is already on its way.
    if (AboutBox != nullptr) AboutBox->Destroy();
    if (Form1 != nullptr) Form1->Destroy();
    AboutBox = nullptr;
    Form1 = nullptr;
    DeletePendingObjects();
    browserEngine_.reset();
    return wxApp::OnExit();
}

void Application::CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const {
    try {
        wxApp::CallEventHandler(handler, functor, event);
    } catch (const std::exception&) {
        reportCurrentError();
    }
}

bool Application::OnExceptionInMainLoop() {
    // A last resort for an error that escaped outside any handler: report it and keep running.
    try {
        throw;
    } catch (const std::exception&) {
        reportCurrentError();
        return true;
    }
}
