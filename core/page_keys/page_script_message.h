#pragma once

#include <optional>
#include <string>

#include "core/page_keys/page_element.h"

namespace mirunea {

// An element as the program's page script reports it: described, and with the key that finds it again in
// another load of the page.
struct ReportedElement {
    PageElement element;
    std::string key;
};

// What the program's page script tells it: for the counter, the menu and the recorder alike.
struct PageScriptMessage {
    enum class Kind {
        menuTarget,
        menuRefused,
        focus,
        tabDown,
        changed,
        key,
        typed,
        click,
        stopsBefore,
        pageLeft,
        unknown
    };
    Kind kind = Kind::unknown;
    // focus: the element that got it; menuTarget and click: the one clicked; key: for a Tab that moved
    // the focus within its frame, the element it reached; typed: the field typed into, whose name, label
    // and autocomplete tell its kind. While recording, a focus or Tab names the element by its key only.
    std::optional<ReportedElement> element;
    std::optional<ReportedElement> meant;  // menuTarget: the Tab stop the user means by it, if any
    std::string whyNotATabStop;            // menuTarget: why Tab does not reach the meant (or clicked) one
    // While recording.
    std::string pressed;  // key: "tab", "shiftTab", "space", "altEnter", "down" or "unmapped"
    std::string keyName;  // key: an unmapped key's name, which never holds a typed character
};

}  // namespace mirunea
