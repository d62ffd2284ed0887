#include "editor/script_editor.h"

#include <wx/progdlg.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "core/codec/utf8.h"
#include "core/errors/exceptions.h"
#include "core/script/append_rule.h"
#include "core/script/load_progress.h"
#include "editor/script_editor_native.h"

namespace {

// The control keeps its lines separated by a single LF; files get CR LF at the file boundary.
constexpr std::string_view editorLineBreak = "\n";

// A load goes into the control in pieces of about this many bytes, each quick enough that the window
// keeps answering between them.
constexpr std::size_t loadPieceBytes = 512 * 1024;

bool hasLineLongerThan(std::string_view text, std::size_t limit) {
    std::size_t lineCharacters = 0;
    for (const char byte : text) {
        if (byte == '\n') {
            lineCharacters = 0;
        } else if (!mirunea::utf8::isContinuationByte(byte) && ++lineCharacters > limit) {
            return true;
        }
    }
    return false;
}

// Where the piece that starts at `start` ends: after whole characters only.
std::size_t pieceEnd(std::string_view text, std::size_t start) {
    std::size_t end = std::min(text.size(), start + loadPieceBytes);
    while (end < text.size() && mirunea::utf8::isContinuationByte(text[end])) ++end;
    return end;
}

// Shows how far a load has got once it has taken longer than the delay, and tells whether the user
// wants it to go on.
class LoadProgress {
public:
    LoadProgress(wxWindow& parent, std::chrono::milliseconds delay)
        : parent_(parent), showFrom_(std::chrono::steady_clock::now() + delay) {}

    bool GoOn(std::size_t done, std::size_t total) {
        const int permille = mirunea::loadPermille(done, total);
        if (!dialog_) {
            if (std::chrono::steady_clock::now() < showFrom_) return true;
            dialog_.emplace(wxS("ミルネア"), wxS("スクリプトを読み込んでいます…"), 1000, &parent_,
                            wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE | wxPD_REMAINING_TIME);
        }
        return dialog_->Update(permille);
    }

private:
    wxWindow& parent_;
    std::chrono::steady_clock::time_point showFrom_;
    std::optional<wxProgressDialog> dialog_;
};

// A replacement of the whole text that is cancelled unless it reaches its end, whatever stops it.
class Replacement {
public:
    explicit Replacement(ScriptEditor::Native& native) : native_(native) { native_.BeginReplacement(); }
    ~Replacement() {
        if (!finished_) native_.CancelReplacement();
    }
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    void Add(std::string_view piece) {
        if (!native_.AddToReplacement(piece)) throw mirunea::editorCapacityExceeded();
    }
    void Finish() {
        native_.FinishReplacement();
        finished_ = true;
    }

private:
    ScriptEditor::Native& native_;
    bool finished_ = false;
};

}  // namespace

ScriptEditor::ScriptEditor(wxTextCtrl& control, std::chrono::milliseconds progressDelay)
    : native_(std::make_unique<Native>(control)), control_(control), progressDelay_(progressDelay) {}

ScriptEditor::~ScriptEditor() = default;

std::string ScriptEditor::Text() const {
    return native_->Text();
}

int ScriptEditor::CaretLine() const {
    long column = 0;
    long line = 0;
    control_.PositionToXY(control_.GetInsertionPoint(), &column, &line);
    return static_cast<int>(line) + 1;
}

void ScriptEditor::SelectLine(int lineNumber) {
    const long line = lineNumber - 1;
    const long start = control_.XYToPosition(0, line);
    if (start < 0) return;
    control_.SetSelection(start, start + control_.GetLineLength(line));
    control_.ShowPosition(start);
    control_.SetFocus();
}

void ScriptEditor::Clear() {
    Replacement(*native_).Finish();
}

void ScriptEditor::AppendLine(std::string_view line) {
    // Only the end of the text decides where the line goes, so the cost does not grow with the script.
    const bool atLineStart = mirunea::endsAtLineStart(native_->Tail(editorLineBreak.size()), editorLineBreak);
    if (!native_->Append(mirunea::textToAppend(line, atLineStart, editorLineBreak)))
        throw mirunea::editorCapacityExceeded();
}

void ScriptEditor::Load(std::string_view text) {
    if (mirunea::utf8::characterCount(text) > capacity || hasLineLongerThan(text, longestLine))
        throw mirunea::editorCapacityExceeded();
    // Loading what the editor already holds leaves caret, selection and scroll position alone.
    if (native_->Holds(text)) return;

    LoadProgress progress(*wxGetTopLevelParent(&control_), progressDelay_);
    Replacement replacement(*native_);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = pieceEnd(text, start);
        replacement.Add(text.substr(start, end - start));
        start = end;
        if (!progress.GoOn(start, text.size())) throw mirunea::EAbort();
    }
    replacement.Finish();
}
