#include "error_box.h"

#include <wx/msgdlg.h>
#include <wx/window.h>

#include <exception>

#include "mirunea/error_text.h"
#include "mirunea/exceptions.h"

namespace {

wxString fromUtf8(std::string_view text) {
    return wxString::FromUTF8(text.data(), text.size());
}

}  // namespace

void showErrorBox(std::string_view message) {
    // No parent: the box belongs to the program, and being modal it blocks every window of it.
    wxMessageDialog box(nullptr, fromUtf8(mirunea::errorBoxText(message)), fromUtf8(applicationTitle),
                        wxOK | wxICON_ERROR);
    box.ShowModal();
}

void showWarningBox(std::string_view message) {
    wxMessageDialog box(nullptr, fromUtf8(message), fromUtf8(applicationTitle), wxOK | wxICON_WARNING);
    box.ShowModal();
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
