#include <wx/filedlg.h>
#include <wx/msw/wrapwin.h>
// After the system's main header, which it needs.
#include <commdlg.h>
#include <wx/tokenzr.h>

#include <string>
#include <vector>

#include "core/look/window_placement.h"
#include "editor/file_dialog_choice.h"

namespace {

// Room for the longest path the system knows, so that no chosen path is lost for want of room.
constexpr std::size_t pathCapacity = 32768;

// Centred across the owner's monitor, the top edge at a third of the height the dialog leaves free.
UINT_PTR CALLBACK placeWhenUp(HWND child, UINT message, WPARAM, LPARAM parameter) {
    if (message != WM_NOTIFY || reinterpret_cast<OFNOTIFYW*>(parameter)->hdr.code != CDN_INITDONE) return 0;
    // The hook gets a child of the Explorer-style dialog.
    const HWND dialog = GetParent(child);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT outer{};
    if (GetMonitorInfoW(MonitorFromWindow(GetWindow(dialog, GW_OWNER), MONITOR_DEFAULTTONEAREST), &monitor) &&
        GetWindowRect(dialog, &outer)) {
        const RECT& area = monitor.rcMonitor;
        const mirunea::ScreenPoint place = mirunea::placeWithin(
            {area.left, area.top, area.right - area.left, area.bottom - area.top}, outer.right - outer.left,
            outer.bottom - outer.top, mirunea::VerticalShare::ThirdAbove);
        SetWindowPos(dialog, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
}

// The system's common file dialog with the program's settings: its own title, "txt" as the default
// extension, no read-only check box, sizeable, no question before replacing a file and no check that
// the file or its folder exists.
class SystemFileDialog : public wxFileDialog {
public:
    using wxFileDialog::wxFileDialog;

    int ShowModal() override {
        // Description and pattern alternate, each ended by a NUL, the list by another.
        std::wstring filter;
        for (const wxString& part : wxStringTokenize(GetWildcard(), "|", wxTOKEN_RET_EMPTY_ALL))
            filter += part.ToStdWstring() + L'\0';
        filter += L'\0';
        std::vector<wchar_t> path(pathCapacity, L'\0');
        const std::wstring offeredName = GetFilename().ToStdWstring().substr(0, pathCapacity - 1);
        std::copy(offeredName.begin(), offeredName.end(), path.begin());
        const std::wstring folder = GetDirectory().ToStdWstring();

        OPENFILENAMEW dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = GetParent() != nullptr ? static_cast<HWND>(GetParent()->GetHWND()) : nullptr;
        dialog.lpstrFilter = filter.c_str();
        dialog.nFilterIndex = static_cast<DWORD>(GetFilterIndex() + 1);
        dialog.lpstrFile = path.data();
        dialog.nMaxFile = static_cast<DWORD>(path.size());
        dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
        dialog.lpstrDefExt = L"txt";
        dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_ENABLEHOOK;
        dialog.lpfnHook = placeWhenUp;
        const bool saving = (GetWindowStyle() & wxFD_SAVE) != 0;
        if (!(saving ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog))) return wxID_CANCEL;
        SetPath(wxString(path.data()));
        SetFilterIndex(static_cast<int>(dialog.nFilterIndex) - 1);
        return wxID_OK;
    }
};

}  // namespace

wxFileDialog* newFileDialog(wxWindow* parent, const wxString& filter, long style) {
    return new SystemFileDialog(parent, wxEmptyString, wxEmptyString, wxEmptyString, filter, style);
}

std::filesystem::path chosenPath(wxFileDialog& dialog) {
    // The dialog's own UTF-16 path, unchanged.
    return std::filesystem::path(dialog.GetPath().ToStdWstring());
}

int chosenFilterIndex(wxFileDialog& dialog, int) {
    return dialog.GetFilterIndex();
}

void offerPath(wxFileDialog& dialog, const std::filesystem::path& path) {
    // Folder and name apart: setting the whole path would also pick the filter that matches the name's
    // extension, and the dialog must keep the filter chosen in it last.
    dialog.SetDirectory(wxString(path.parent_path().wstring()));
    dialog.SetFilename(wxString(path.filename().wstring()));
}
