#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/page_keys/page_element.h"

namespace mirunea {

enum class TabCountEnd {
    // The focus landed on the target after `presses` Tab presses.
    reached,
    // The freshly loaded page has no such element.
    notInFreshLoad,
    // The target and nothing the user may mean by it is a Tab stop.
    notATabStop,
    // A Tab press did not move the focus (the page swallows Tab).
    focusStuck,
    // The focus left the page before reaching the target (the target comes after the last stop).
    leftPage,
    // More than maxTabPresses presses without reaching the target.
    tooManyPresses,
    // A line of the script before the count could not be carried out.
    lineNotCarriedOut,
};

// Where a count starts, as the script stands.
enum class CountStart {
    // At a fresh load, no script asked.
    freshLoad,
    // Where the lines after the script's last "Tai-Open=" leave the focus on the page it opens.
    afterScriptLines,
    // At a fresh load of the page shown, since the script opens no page, or another one.
    scriptOpensNoPage,
    scriptOpensAnotherPage,
    // The page shown came from a form sent and cannot be loaded again: the count starts at the script's
    // Tai-Open page and carries out its lines, or cannot start when the script opens no page.
    formPageFromTheScript,
    formPageWithoutScript,
};
inline constexpr int maxTabPresses = 500;

struct TabCountOutcome {
    TabCountEnd end = TabCountEnd::reached;
    // To the target when reached; else how many were pressed (for focusStuck, the press that did not move
    // the focus included).
    int presses = 0;
    // The target lies before where the count started: the presses are Shift+Tab.
    bool backward = false;
    // For notATabStop, as the engine tells: "disabled", "tabindex=-1", "hidden", or "" when unknown.
    std::string whyNotATabStop;
    // The page itself put the focus here at load; the count starts there.
    std::optional<PageElement> focusAtLoad;
    // The page kept changing; counted anyway after a bound.
    bool pageNeverQuiet = false;
    // A count taken a moment earlier; the message warns when it differs.
    std::optional<int> earlierCount;
    // The address the fresh load showed at the end (after redirects).
    std::string countedAddress;
    // The address box's text, as the Tai-Open line holds it.
    std::string typedAddress;

    CountStart start = CountStart::freshLoad;
    // After the script's lines: the number of the last line carried out, and where it left the focus
    // (nothing when no element has it).
    int afterLine = 0;
    std::optional<PageElement> startFocus;
    // For lineNotCarriedOut: the line, its number and what went wrong.
    int failedLineNumber = 0;
    std::string failedLine;
    std::string whyLineFailed;
};

// The message bar's text, Japanese, one sentence per line ("\n" between lines): first what was counted and
// the result (or what happened and that nothing was appended), then each warning. When the target was
// reached, warnings tell that the page moved the focus itself at load, that an earlier count differed, that
// the page never settled, and that engines differ in Tab order for the target's place (a frame, a radio
// group, a shadow tree, a link). Whatever the end, a last warning tells when the counted page is not the
// one the Tai-Open line opens: the address box is empty, or its address (loaded as the pane loads it)
// differs from the counted one beyond a fragment, the case of scheme and host, a default port or an
// empty path.
std::string tabCountMessage(const PageElement& target, const TabCountOutcome&);

// What the bar says while a count runs, which takes a few seconds.
std::string tabCountStartedMessage(const PageElement& target);

// What the bar says when a count is asked for on a page that came from a form sent, with no Tai-Open line
// in the script to reach it again from.
std::string formPageCountRefusedMessage();

// The count's lasting state's button, and what the bar says when the user cancels a count.
inline constexpr const char* tabCountCancelLabel = "取消";
std::string tabCountCancelledMessage();
// What the bar says when a count is asked for during a recording, whose keys it would interrupt.
std::string tabCountDuringRecordingMessage();

// What the bar says when a count is asked for while another runs: the first is not dropped, and the second
// is refused, since its line would go after the first's.
std::string tabCountBusyMessage();

// The script lines to append when the target was reached with n > 0 presses: "Tab[n]", or n "ShiftTab"
// lines for a target before the focus; none otherwise (a target that has the focus already needs no key).
std::vector<std::string> tabCountLines(const TabCountOutcome&);

}  // namespace mirunea
