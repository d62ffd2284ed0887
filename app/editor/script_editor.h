#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class wxTextCtrl;
class wxWindow;

// The script editor: the only code that touches the editor control. Text crosses this boundary as UTF-8
// with one "\n" per line break. The user's edits can be undone (Ctrl+Z) and redone (Ctrl+Y,
// Ctrl+Shift+Z), a run of typing or deleting as one step. The program's own changes cannot: an appended
// line stays, while the edits before it can still be undone; a load ends the history, since the user's
// earlier edits no longer apply to the text as it then stands.
class ScriptEditor {
public:
    // The most characters the editor takes in one load, counted as decoded. Measured with the load
    // benchmark: 32 MiB of script lines load in about 1.5 s and keep the window answering while the view
    // lays out the rest; the worst case, as many stray bytes in lines of `longestLine`, about 11 s and
    // 0.4 GB.
    static constexpr std::size_t capacity = 32 * 1024 * 1024;
    // A file larger than this cannot decode to `capacity` characters or fewer (no character takes more
    // than two of its bytes), so it is refused before it is read.
    static constexpr std::size_t largestFile = 2 * capacity;
    // The most characters one line may have. The view lays out a line whole before it can draw any of
    // it, and cannot be interrupted meanwhile; a line of stray bytes costs several times one of ordinary
    // characters (see the load benchmark), so a longer line could hold the window for seconds or minutes.
    static constexpr std::size_t longestLine = 65536;

    // A load that takes longer than `progressDelay` shows its progress.
    explicit ScriptEditor(wxTextCtrl& control,
                          std::chrono::milliseconds progressDelay = std::chrono::milliseconds(500));
    ~ScriptEditor();
    ScriptEditor(const ScriptEditor&) = delete;
    ScriptEditor& operator=(const ScriptEditor&) = delete;

    // Throws Exception, naming the place, when the editor holds something that is no character.
    std::string Text() const;

    void Clear();

    // Appends a script line by the append rule: at the very end, after a line break if the text lacks
    // one. The caret goes after it. Throws EInvalidOperation, with the text as before, when the control
    // cannot take it.
    void AppendLine(std::string_view line);

    // Replaces the whole text with a loaded script, unless it is already the editor's text. A long load
    // shows its progress and can be cancelled, which throws EAbort and leaves the previous text as it
    // was; more than `capacity` characters, a line longer than `longestLine`, or a text the control
    // cannot take, throws EInvalidOperation and leaves the previous text too.
    void Load(std::string_view text);

    // The line the caret is on, 1 for the first.
    int CaretLine() const;
    // Selects the line (1 for the first), scrolls it into view and gives the editor the keyboard focus.
    void SelectLine(int lineNumber);

    class Native;

private:
    std::unique_ptr<Native> native_;
    wxTextCtrl& control_;
    std::chrono::milliseconds progressDelay_;
};
