#pragma once

#include <string>
#include <string_view>

namespace mirunea {

// What the pane does when its page asks for a new window, which it never opens. A window the user asked
// for with a click (a target=_blank link, a script the click ran) is shown in the pane instead; one that
// a script opens by itself is refused, as is one with no address to show. Either way the user is told.
struct NewWindowOutcome {
    bool loadInPane;
    std::string note;  // for the message bar
};
NewWindowOutcome newWindowOutcome(bool userClicked, std::string_view address);

}  // namespace mirunea
