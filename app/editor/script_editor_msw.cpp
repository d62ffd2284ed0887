#include <wx/msw/wrapwin.h>
// After the toolkit's way in to the system headers, which puts them in the order they need.
#include <commctrl.h>
#include <imm.h>
#include <wx/app.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "core/codec/utf16.h"
#include "core/codec/utf8.h"
#include "core/errors/nul_notice.h"
#include "core/script/clipboard_text.h"
#include "core/script/edit_box_text.h"
#include "core/script/edit_history.h"
#include "core/script/line_breaks.h"
#include "editor/script_editor_native.h"
#include "shell/error_box.h"

// The editor is the system's multi-line edit box. It holds UTF-16 text with CR LF line breaks; a stray
// byte of a loaded file is a private-use character there (two UTF-16 units), so it survives as it does
// in the editor text. The box's own undo, a single step that toggles, is never used: every change the
// user makes goes through the editor, which makes it and records it in the shared edit history.
struct ScriptEditor::Native::State {
    explicit State(wxTextCtrl& editorControl)
        : control(editorControl), edit(static_cast<HWND>(editorControl.GetHWND())) {}

    wxTextCtrl& control;
    HWND edit;
    mirunea::EditHistory<char16_t> history;
    // Set while the editor itself sends the box a message, which then goes to the box unexamined.
    bool ownChange = false;
    // The first half of a character typed as a surrogate pair, until its second half comes.
    std::optional<char16_t> typedHighSurrogate;

    // The replacement under way: the old text's length, behind the new text growing in front of it.
    std::size_t lengthBefore = 0;
    DWORD selectionStartBefore = 0, selectionEndBefore = 0;
    LRESULT firstVisibleLineBefore = 0;
    int horizontalScrollBefore = 0;

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        const bool wasOwn = ownChange;
        ownChange = true;
        const LRESULT result = SendMessageW(edit, message, wParam, lParam);
        ownChange = wasOwn;
        return result;
    }

    std::size_t Length() const { return static_cast<std::size_t>(GetWindowTextLengthW(edit)); }

    // The box's text from `from` to `to`, read where the box keeps it.
    std::u16string Range(std::size_t from, std::size_t to) {
        const auto memory = reinterpret_cast<HLOCAL>(Send(EM_GETHANDLE));
        const auto* text = memory == nullptr ? nullptr : static_cast<const char16_t*>(LocalLock(memory));
        if (text == nullptr) {
            std::u16string whole(Length() + 1, u'\0');
            whole.resize(static_cast<std::size_t>(GetWindowTextW(
                edit, reinterpret_cast<wchar_t*>(whole.data()), static_cast<int>(whole.size()))));
            return whole.substr(std::min(from, whole.size()), to - from);
        }
        std::u16string range(text + from, text + to);
        LocalUnlock(memory);
        return range;
    }

    std::pair<std::size_t, std::size_t> Selection() {
        DWORD start = 0, end = 0;
        Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    void Select(std::size_t from, std::size_t to) {
        Send(EM_SETSEL, static_cast<WPARAM>(from), static_cast<LPARAM>(to));
    }

    // Puts `text` in place of what stands from `from` to `to`; false when the box could not take all of it.
    bool Replace(std::size_t from, std::size_t to, const std::u16string& text) {
        const std::size_t lengthBeforeReplace = Length();
        Select(from, to);
        Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
        Send(EM_SETMODIFY, FALSE);
        return Length() == lengthBeforeReplace - (to - from) + text.size();
    }

    // A change the user makes: made, recorded, and shown.
    void Edit(mirunea::EditKind kind, std::size_t from, std::size_t to, const std::u16string& text) {
        std::u16string removed = Range(from, to);
        if (!Replace(from, to, text)) {
            // Out of room: the box took part of it, which no step can describe.
            history.Forget();
            MessageBeep(MB_ICONWARNING);
            return;
        }
        history.Record(kind, {from, std::move(removed), text});
        Send(EM_SCROLLCARET);
    }

    void EditSelection(mirunea::EditKind kind, const std::u16string& text) {
        const auto [from, to] = Selection();
        Edit(kind, from, to, text);
    }

    void Type(char16_t unit) {
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (typedHighSurrogate) TypeCharacter(u"\uFFFD");
            typedHighSurrogate = unit;
            return;
        }
        std::u16string character(1, unit);
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            character = typedHighSurrogate ? std::u16string{*typedHighSurrogate, unit} : u"\uFFFD";
        else if (typedHighSurrogate)
            TypeCharacter(u"\uFFFD");
        typedHighSurrogate.reset();
        TypeCharacter(character);
    }

    void TypeCharacter(const std::u16string& character) {
        const auto [from, to] = Selection();
        Edit(mirunea::EditKind::Typing, from, to, character);
    }

    // The character before the caret (a line break or a surrogate pair counts as one) or the selection.
    void Backspace() {
        const auto [from, to] = Selection();
        if (from != to) return Edit(mirunea::EditKind::Other, from, to, u"");
        if (from == 0) return;
        const std::size_t start = from - (from >= 2 && IsOneCharacter(Range(from - 2, from)) ? 2 : 1);
        Edit(mirunea::EditKind::DeletingBackward, start, from, u"");
    }

    void Delete() {
        const auto [from, to] = Selection();
        if (from != to) return Edit(mirunea::EditKind::Other, from, to, u"");
        const std::size_t length = Length();
        if (from == length) return;
        const std::size_t end = from + (length - from >= 2 && IsOneCharacter(Range(from, from + 2)) ? 2 : 1);
        Edit(mirunea::EditKind::DeletingForward, from, end, u"");
    }

    static bool IsOneCharacter(const std::u16string& twoUnits) {
        return twoUnits == u"\r\n" || (twoUnits[0] >= 0xD800 && twoUnits[0] <= 0xDBFF &&
                                       !mirunea::utf16::findUnpairedSurrogate(twoUnits));
    }

    void Paste() {
        if (!OpenClipboard(edit)) return;
        std::u16string pasted;
        std::optional<std::size_t> cutAtNul;
        if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* text = static_cast<const char16_t*>(GlobalLock(data))) {
                pasted = text;
                // The text ends at its first NUL by definition; the block it lies in shows whether more
                // followed.
                cutAtNul =
                    mirunea::nulCuttingText(std::u16string_view(text, GlobalSize(data) / sizeof(char16_t)));
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        if (!pasted.empty()) EditSelection(mirunea::EditKind::Other, mirunea::pastedEditBoxText(pasted));
        if (cutAtNul)
            wxTheApp->CallAfter([nul = *cutAtNul] { showWarningBox(mirunea::pasteCutAtNulNotice(nul)); });
    }

    void Cut() {
        const auto [from, to] = Selection();
        if (from == to) return;
        Send(WM_COPY);
        Edit(mirunea::EditKind::Other, from, to, u"");
    }

    // Text that an input method has made of the keys typed, as one piece of typing.
    bool TakeInputMethodResult(LPARAM parts) {
        if (!(parts & GCS_RESULTSTR)) return false;
        const HIMC context = ImmGetContext(edit);
        const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
        std::u16string result(static_cast<std::size_t>(std::max<LONG>(bytes, 0)) / sizeof(char16_t), u'\0');
        if (bytes > 0)
            ImmGetCompositionStringW(context, GCS_RESULTSTR, result.data(), static_cast<DWORD>(bytes));
        ImmReleaseContext(edit, context);
        if (!result.empty()) EditSelection(mirunea::EditKind::Typing, mirunea::pastedEditBoxText(result));
        return true;
    }

    void Apply(const std::optional<mirunea::TextEdit<char16_t>>& step) {
        if (!step) return;
        if (!Replace(step->at, step->at + step->removed.size(), step->inserted)) history.Forget();
        Send(EM_SCROLLCARET);
    }

    // A message that changed the text without the editor seeing what changed leaves a history that no
    // longer fits the text.
    void ForgetHistoryIfChangedUnseen() {
        if (Send(EM_GETMODIFY) == 0) return;
        Send(EM_SETMODIFY, FALSE);
        history.Forget();
    }
};

namespace {

using State = ScriptEditor::Native::State;

bool isControlDown() {
    return GetKeyState(VK_CONTROL) < 0;
}
bool isShiftDown() {
    return GetKeyState(VK_SHIFT) < 0;
}

// What the editor makes of a character message; false for one the box handles itself.
bool takeCharacter(State& state, wchar_t character) {
    constexpr wchar_t controlY = 0x19, controlZ = 0x1A;
    switch (character) {
        case controlZ:
            state.Apply(isShiftDown() ? state.history.Redo() : state.history.Undo());
            return true;
        case controlY:
            state.Apply(state.history.Redo());
            return true;
        case L'\b':
            state.Backspace();
            return true;
        case L'\r':
        case L'\n':
            state.TypeCharacter(u"\r\n");
            return true;
        default:
            if (character < 0x20 || character == 0x7F) return false;
            state.Type(static_cast<char16_t>(character));
            return true;
    }
}

bool movesCaret(WPARAM key) {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN || key == VK_HOME ||
           key == VK_END || key == VK_PRIOR || key == VK_NEXT;
}

LRESULT CALLBACK editBoxProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR statePointer) {
    auto& state = *reinterpret_cast<State*>(statePointer);
    if (state.ownChange) return DefSubclassProc(edit, message, wParam, lParam);
    switch (message) {
        case WM_CHAR:
            if (takeCharacter(state, static_cast<wchar_t>(wParam))) return 0;
            break;
        case WM_KEYDOWN:
            if (wParam == VK_DELETE && !isControlDown()) {
                if (isShiftDown())
                    state.Cut();
                else
                    state.Delete();
                return 0;
            }
            if (movesCaret(wParam)) state.history.EndRun();
            break;
        case WM_LBUTTONDOWN:
            state.history.EndRun();
            break;
        case WM_IME_COMPOSITION:
            if (state.TakeInputMethodResult(lParam)) {
                // The box still hears of the composition, without its result, which is already in.
                lParam &= ~(GCS_RESULTSTR | GCS_RESULTREADSTR | GCS_RESULTCLAUSE | GCS_RESULTREADCLAUSE);
                if (lParam == 0) return 0;
            }
            break;
        case WM_PASTE:
            state.Paste();
            return 0;
        case WM_CUT:
            state.Cut();
            return 0;
        case WM_CLEAR:
            state.EditSelection(mirunea::EditKind::Other, u"");
            return 0;
        case WM_UNDO:
        case EM_UNDO:
            state.Apply(state.history.Undo());
            return TRUE;
        case EM_CANUNDO:
            return state.history.CanUndo();
        case EM_REPLACESEL:
            state.EditSelection(mirunea::EditKind::Other,
                                mirunea::pastedEditBoxText(reinterpret_cast<const char16_t*>(lParam)));
            return 0;
        case WM_SETTEXT: {
            const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
            state.history.Forget();
            return result;
        }
        default:
            break;
    }
    const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
    state.ForgetHistoryIfChangedUnseen();
    return result;
}

constexpr UINT_PTR editBoxSubclassId = 1;

}  // namespace

ScriptEditor::Native::Native(wxTextCtrl& control) : state_(std::make_unique<State>(control)) {
    // The editor's own limit is the portable editor's capacity, not the control's default.
    state_->Send(EM_SETLIMITTEXT, 0x7FFFFFFE);
    SetWindowSubclass(state_->edit, editBoxProcedure, editBoxSubclassId,
                      reinterpret_cast<DWORD_PTR>(state_.get()));
}

ScriptEditor::Native::~Native() {
    // The control may outlive the editor while its window is taken down.
    RemoveWindowSubclass(state_->edit, editBoxProcedure, editBoxSubclassId);
}

std::string ScriptEditor::Native::Text() const {
    return mirunea::editorTextOf(state_->Range(0, state_->Length()));
}

bool ScriptEditor::Native::Holds(std::string_view text) const {
    const std::u16string wanted = mirunea::editBoxText(text);
    return wanted.size() == state_->Length() && wanted == state_->Range(0, wanted.size());
}

std::string ScriptEditor::Native::Tail(std::size_t count) const {
    // Each character takes at most two units, and one more may be the second half of a cut CR LF.
    const std::size_t length = state_->Length();
    const std::size_t units = std::min(length, 2 * count + 1);
    const std::string tail =
        mirunea::withEditorLineBreaks(mirunea::utf16::toUtf8(state_->Range(length - units, length)));
    return std::string(mirunea::utf8::lastCharacters(tail, count));
}

bool ScriptEditor::Native::Append(std::string_view text) {
    State& state = *state_;
    const std::size_t end = state.Length();
    if (!state.Replace(end, end, mirunea::editBoxText(text))) {
        state.Replace(end, state.Length(), u"");
        return false;
    }
    state.history.AppendedAtEnd();
    state.Send(EM_SCROLLCARET);
    return true;
}

void ScriptEditor::Native::BeginReplacement() {
    State& state = *state_;
    state.Send(EM_GETSEL, reinterpret_cast<WPARAM>(&state.selectionStartBefore),
               reinterpret_cast<LPARAM>(&state.selectionEndBefore));
    state.firstVisibleLineBefore = state.Send(EM_GETFIRSTVISIBLELINE);
    state.horizontalScrollBefore = GetScrollPos(state.edit, SB_HORZ);
    state.lengthBefore = state.Length();
    // A frozen control does not draw while the text grows.
    state.control.Freeze();
}

bool ScriptEditor::Native::AddToReplacement(std::string_view piece) {
    State& state = *state_;
    const std::size_t end = state.Length() - state.lengthBefore;
    return state.Replace(end, end, mirunea::editBoxText(piece));
}

void ScriptEditor::Native::FinishReplacement() {
    State& state = *state_;
    const std::size_t length = state.Length();
    state.Replace(length - state.lengthBefore, length, u"");
    state.Select(0, 0);
    state.history.Forget();
    state.control.Thaw();
    state.Send(EM_SCROLLCARET);
}

void ScriptEditor::Native::CancelReplacement() noexcept {
    State& state = *state_;
    state.Replace(0, state.Length() - state.lengthBefore, u"");
    state.Select(state.selectionStartBefore, state.selectionEndBefore);
    const LRESULT firstVisibleLine = state.Send(EM_GETFIRSTVISIBLELINE);
    state.Send(EM_LINESCROLL, 0, state.firstVisibleLineBefore - firstVisibleLine);
    state.Send(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, state.horizontalScrollBefore));
    state.control.Thaw();
}
