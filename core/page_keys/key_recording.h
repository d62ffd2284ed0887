#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/page_keys/field_kind.h"
#include "core/page_keys/page_element.h"

namespace mirunea {

// What the bar says when a recording on a page that came from a form sent starts at the script's Tai-Open
// page instead, or cannot start since the script opens none.
std::string formPageRecordingMessage(const std::string& startAddress);
std::string formPageRecordingRefusedMessage();

// The keys that become script lines when pressed in the page.
enum class RecordedKey { tab, shiftTab, space, altEnter, down };

// What one event of a recording adds: the lines to append, in order, and a message for the bar (empty
// when there is nothing new to tell).
struct RecordingStep {
    std::vector<std::string> lines;
    std::string notice;
};

// Turns what the user does in the page during a recording into script lines of the palette's vocabulary.
// Lines are only ever appended, so a run of Tab (or Down) presses is held back and written as one
// "Tab[n]" (or "Tai-Vkdown[n]") when something else happens or the recording ends; the bar shows the
// running count meanwhile (see status). The text the user types is never given to it: only the kind of
// field it went to.
class KeyRecording {
public:
    RecordingStep keyPressed(RecordedKey key);
    // A key that no line replays (Escape, Enter without Alt, a character outside a field...), by a name
    // that never holds the character typed: a character key is named "Character", after any modifiers
    // ("Ctrl+Character"). The bar names each such key once.
    RecordingStep unmappedKeyPressed(const std::string& name);
    // Text went into the focused field; its line is the one its kind needs (see fieldKindOf). One line per
    // visit of a field.
    RecordingStep typedInto(const PageElement& field);
    // The focus moved to another element: typing after it is another field visit.
    void focusMoved();
    // A click in the page, which no key replays: a comment line names what was clicked.
    RecordingStep clicked(const PageElement& element);
    // The page starts loading another document. One that a recorded key started (the user's own action,
    // with no other event after that key) gets a wait after the key's line; one that a key or click with
    // no line started, or that the page started itself, is told in the bar each time, with what to use.
    RecordingStep loadStarted(bool byUserAction);
    // Writes the run held back: when the recording ends, and before a line that comes from elsewhere (the
    // palette), so that the lines stand in the order the user made them.
    RecordingStep heldBackWritten();
    // The latest Tab or Shift+Tab took the focus out of the page: a Tab is taken off the run, since the
    // page has no stop for it; a Shift+Tab's line is written already, so the notice asks to delete it.
    RecordingStep focusLeftThePage(RecordedKey byKey);

    // The bar's lasting text while recording, with the count of a running Tab or Down run.
    std::string status() const;
    // The bar's lasting text while the fresh page settles, before keys are recorded.
    static std::string settlingStatus();
    // A key pressed before the page settled moved the page's focus unrecorded.
    static std::string keyBeforeSettledNotice();
    // The page put a Tab stop before the focus after it had settled.
    static std::string stopsInsertedBeforeNotice();
    // Tab presses of the run under way, 0 when none runs.
    int runningTabs() const { return run_ == Run::tab ? runLength_ : 0; }

private:
    enum class Run { none, tab, down };
    // Ends the run under way, writing its line.
    void endRun(RecordingStep& step);
    RecordingStep afterOtherEvent();

    Run run_ = Run::none;
    int runLength_ = 0;
    bool fieldLineWritten_ = false;
    // What the user did last, so a load starting now is told as its doing: a wait after a recorded key,
    // a word each time for a key or click that no line replays.
    enum class Latest { other, recordedKey, unmappedKey, click };
    Latest latest_ = Latest::other;
    std::string latestUnmappedKey_;
    bool clickWarned_ = false;
    std::set<std::string> namedKeys_;
};

}  // namespace mirunea
