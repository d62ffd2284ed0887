#include "shell/error_box.h"

#include <wx/window.h>

#include <exception>

#include "core/errors/error_text.h"
#include "core/errors/exceptions.h"
#include "shell/message_box.h"

namespace {

wxString fromUtf8(std::string_view text) {
    return wxString::FromUTF8(text.data(), text.size());
}

}  // namespace

void showErrorBox(std::string_view message) {
    // Being modal, it blocks every window of the program while it is up.
    showProgramMessageBox(fromUtf8(applicationTitle), fromUtf8(mirunea::errorBoxText(message)), wxICON_ERROR);
}

void showWarningBox(std::string_view message) {
    showProgramMessageBox(fromUtf8(applicationTitle), fromUtf8(message), wxICON_WARNING);
}

void reportCurrentError() {
    // End a drag or a pressed-button state that the failed handler may have left behind.
    if (wxWindow* captured = wxWindow::GetCapture()) captured->ReleaseMouse();
    try {
        throw;
    } catch (const mirunea::EAbort&) {
    } catch (const std::exception& error) {
        showErrorBox(error.what());
    }
}
