#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/page_keys/key_recording.h"
#include "core/page_keys/tab_count_report.h"

namespace mirunea {

// How the automation program carries out a script, as this program reads it: what each line does to the
// page. The counter, the recorder's checks and the player work from this one reading.
//
// Lines are read strictly, exactly as the palette writes them: the automation program's own reading of a
// line written otherwise (another letter case, spaces around it, "Tab[03]") is not known, so such a line
// is named as one that cannot be carried out, with what to write instead, rather than guessed.

// Beyond these a count is taken for a slip. A line never asks for more presses than the counter counts.
inline constexpr int maxPressesInALine = maxTabPresses;
inline constexpr int maxWaitSeconds = 600;
inline constexpr int maxRandomTextLength = 100;

// "Tai-Open=<address>": load the address fresh and wait until the page is loaded and quiet.
struct OpenPage {
    std::string address;  // as written after "="
    bool operator==(const OpenPage&) const = default;
};

// "Tab[n]", "Tai-Vkdown[n]": the key n times; "ShiftTab", "Space", "AltEnter": once.
struct PressKey {
    RecordedKey key;
    int times;
    bool operator==(const PressKey&) const = default;
};

enum class AccountValue { id, password, mailAddress };

// "Tai-ID", "Tai-Pass", "Tai-mail": type the account's value into the focused field.
struct TypeAccountValue {
    AccountValue value;
    bool operator==(const TypeAccountValue&) const = default;
};

// "Tai-Random[k:n]" or "Tai-Random[k:min-max]": type random text of the kind the letter k names (kept as
// written; what each letter asks for is the typist's to know), minLength to maxLength characters long.
struct TypeRandomText {
    char kind;
    int minLength;
    int maxLength;
    bool operator==(const TypeRandomText&) const = default;
};

// "wait[n]": wait n seconds.
struct WaitSeconds {
    int seconds;
    bool operator==(const WaitSeconds&) const = default;
};

// A line that cannot be carried out as it stands: a palette placeholder, "Tai-GetText[…]" (what it does
// to the page is not known), a line written otherwise than the palette writes it, or an unknown line.
struct NotCarriedOut {
    std::string why;  // for the user, in Japanese
    bool operator==(const NotCarriedOut&) const = default;
};

using StepAction =
    std::variant<OpenPage, PressKey, TypeAccountValue, TypeRandomText, WaitSeconds, NotCarriedOut>;

struct ScriptStep {
    int lineNumber;  // 1-based
    std::string line;
    StepAction action;
    bool operator==(const ScriptStep&) const = default;
};

// The steps of a script's lines (UTF-8; lines end at CR LF, LF or CR), in order. Lines that do nothing
// give no step: empty lines and those of only spaces, tabs or ideographic spaces, comment lines (starting
// with "#"), and the site header: the lines that hold a comma and come before the first line naming a
// command.
std::vector<ScriptStep> scriptSteps(std::string_view scriptText);

// The run for a page: the last "Tai-Open=" step and the steps after it; empty when no step opens a page.
std::span<const ScriptStep> runForPage(std::span<const ScriptStep> steps);

// The run a player starting at the line carries out: from the last "Tai-Open=" step at or above it (the
// first one when none is above) to the end; empty when no step opens a page.
std::span<const ScriptStep> runFromLine(std::span<const ScriptStep> steps, int lineNumber);

// Whether the run starts by opening the page at pageAddress, as the counter compares addresses.
bool runOpens(std::span<const ScriptStep> run, std::string_view pageAddress);

}  // namespace mirunea
