#include <wx/msw/wrapwin.h>
// After the toolkit's way in to the system headers, which puts them in the order they need.
#include <commctrl.h>
#include <wx/textctrl.h>

#include <string>

#include "core/codec/utf16.h"
#include "core/script/palette.h"
#include "editor/address_box.h"

namespace {

std::u16string clipboardText(HWND owner) {
    std::u16string text;
    if (!OpenClipboard(owner)) return text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const char16_t*>(GlobalLock(data))) {
            text = units;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// The system's box cuts a paste at its first LF only and keeps a lone CR, which would then stand in the
// address; it takes the address's own first line instead, as one undoable step.
LRESULT CALLBACK addressBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR) {
    if (message == WM_PASTE) {
        const std::u16string pasted = clipboardText(box);
        if (pasted.empty()) return 0;
        const std::u16string line =
            mirunea::utf16::fromUtf8(mirunea::addressOf(mirunea::utf16::toUtf8(pasted)));
        SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(line.c_str()));
        return 0;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

constexpr UINT_PTR addressBoxSubclassId = 1;

}  // namespace

void makeAddressBox(wxTextCtrl& edit1) {
    SetWindowSubclass(static_cast<HWND>(edit1.GetHWND()), addressBoxProcedure, addressBoxSubclassId, 0);
}
