#include <wx/msw/wrapwin.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/script_editor_native.h"

// The editor is the system's multi-line edit box. It holds UTF-16 text with CR LF line breaks; a stray
// byte of a loaded file is a private-use character there (two UTF-16 units), so it survives as it does
// in the editor text. Its undo is the system's own single step, emptied after each change of the program's.
struct ScriptEditor::Native::State {
    explicit State(wxTextCtrl& editorControl)
        : control(editorControl), edit(static_cast<HWND>(editorControl.GetHWND())) {}

    wxTextCtrl& control;
    HWND edit;
    // The replacement under way: how many UTF-16 units of new text stand in front of the old.
    std::size_t replacementLength = 0;
    DWORD selectionStartBefore = 0, selectionEndBefore = 0;
    LRESULT firstVisibleLineBefore = 0;
    int horizontalScrollBefore = 0;
};

namespace {

// Editor text (UTF-8, "\n" per line break) as the control holds it.
std::wstring toControlText(std::string_view utf8) {
    const std::wstring wide = wxString::FromUTF8(utf8.data(), utf8.size()).ToStdWstring();
    std::wstring text;
    text.reserve(wide.size() + static_cast<std::size_t>(std::count(wide.begin(), wide.end(), L'\n')));
    for (const wchar_t unit : wide) {
        if (unit == L'\n') text += L'\r';
        text += unit;
    }
    return text;
}

// The control's text as editor text: CR LF, and a lone CR or LF that a paste brought, become "\n".
std::string fromControlText(std::wstring_view wide) {
    std::wstring text;
    text.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        if (wide[i] == L'\r') {
            text += L'\n';
            if (i + 1 < wide.size() && wide[i + 1] == L'\n') ++i;
        } else {
            text += wide[i];
        }
    }
    return wxString(text).utf8_string();
}

std::size_t codePoints(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char byte) { return (byte & 0xC0) != 0x80; }));
}

// The last `count` code points of UTF-8 text.
std::string lastCodePoints(std::string_view utf8, std::size_t count) {
    std::size_t start = utf8.size();
    for (std::size_t found = 0; start > 0 && found < count;) {
        --start;
        if ((utf8[start] & 0xC0) != 0x80) ++found;
    }
    return std::string(utf8.substr(start));
}

std::wstring wholeText(HWND edit) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    return text;
}

// One line of the control without its line break; nothing when it is too long to be asked for alone.
std::optional<std::wstring> lineText(HWND edit, LRESULT line) {
    const LRESULT start = SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    const auto length =
        static_cast<std::size_t>(SendMessageW(edit, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
    // The line is asked for with its size in the first 16 bits of the buffer.
    if (length >= 0xFFFF) return std::nullopt;
    std::wstring text(std::max<std::size_t>(length, 1), L'\0');
    text[0] = static_cast<wchar_t>(length);
    const LRESULT copied =
        SendMessageW(edit, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

void replaceSelection(HWND edit, const std::wstring& text) {
    // Not undoable: the program's changes are no step of the user's.
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void select(HWND edit, std::size_t start, std::size_t end) {
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

std::size_t controlLength(HWND edit) {
    return static_cast<std::size_t>(GetWindowTextLengthW(edit));
}

}  // namespace

ScriptEditor::Native::Native(wxTextCtrl& control) : state_(std::make_unique<State>(control)) {
    // The editor's own limit is the portable editor's capacity, not the control's default.
    SendMessageW(state_->edit, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
}

ScriptEditor::Native::~Native() = default;

std::string ScriptEditor::Native::Text() const {
    return fromControlText(wholeText(state_->edit));
}

std::size_t ScriptEditor::Native::CharacterCount() const {
    return codePoints(Text());
}

std::string ScriptEditor::Native::Tail(std::size_t count) const {
    // Read from the last line backwards, so that the cost does not grow with the text.
    const HWND edit = state_->edit;
    std::string tail;
    for (LRESULT line = SendMessageW(edit, EM_GETLINECOUNT, 0, 0) - 1; line >= 0; --line) {
        const std::optional<std::wstring> text = lineText(edit, line);
        if (!text) return lastCodePoints(Text(), count);
        tail = wxString(*text).utf8_string() + tail;
        if (codePoints(tail) >= count || line == 0) break;
        tail = "\n" + tail;
        if (codePoints(tail) >= count) break;
    }
    return lastCodePoints(tail, count);
}

void ScriptEditor::Native::Append(std::string_view text) {
    const HWND edit = state_->edit;
    const std::size_t end = controlLength(edit);
    select(edit, end, end);
    replaceSelection(edit, toControlText(text));
    SendMessageW(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

void ScriptEditor::Native::BeginReplacement() {
    State& state = *state_;
    SendMessageW(state.edit, EM_GETSEL, reinterpret_cast<WPARAM>(&state.selectionStartBefore),
                 reinterpret_cast<LPARAM>(&state.selectionEndBefore));
    state.firstVisibleLineBefore = SendMessageW(state.edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    state.horizontalScrollBefore = GetScrollPos(state.edit, SB_HORZ);
    state.replacementLength = 0;
    // A frozen control does not draw while the text grows.
    state.control.Freeze();
}

void ScriptEditor::Native::AddToReplacement(std::string_view piece) {
    State& state = *state_;
    const std::wstring text = toControlText(piece);
    select(state.edit, state.replacementLength, state.replacementLength);
    replaceSelection(state.edit, text);
    state.replacementLength += text.size();
}

void ScriptEditor::Native::FinishReplacement() {
    State& state = *state_;
    select(state.edit, state.replacementLength, controlLength(state.edit));
    replaceSelection(state.edit, std::wstring());
    select(state.edit, 0, 0);
    SendMessageW(state.edit, EM_EMPTYUNDOBUFFER, 0, 0);
    state.control.Thaw();
    SendMessageW(state.edit, EM_SCROLLCARET, 0, 0);
}

void ScriptEditor::Native::CancelReplacement() {
    State& state = *state_;
    select(state.edit, 0, state.replacementLength);
    replaceSelection(state.edit, std::wstring());
    select(state.edit, state.selectionStartBefore, state.selectionEndBefore);
    const LRESULT firstVisibleLine = SendMessageW(state.edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    SendMessageW(state.edit, EM_LINESCROLL, 0, state.firstVisibleLineBefore - firstVisibleLine);
    SendMessageW(state.edit, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, state.horizontalScrollBefore), 0);
    state.control.Thaw();
}
