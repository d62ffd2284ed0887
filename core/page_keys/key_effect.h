#pragma once

#include "core/page_keys/key_recording.h"
#include "core/page_keys/page_element.h"

namespace mirunea {

// What a key of the script does on the focused element, beyond moving the focus, where that decides
// whether the line does what it was written for.

// Space in a field typed into types a space rather than pressing anything.
bool typesASpace(RecordedKey key, const PageElement& focused);

// The key may send a form or follow a link: Space or Alt+Enter on a button that submits, Alt+Enter on a
// link or in a one-line field (a form is sent from one as from its submit button).
bool maySendOrLeave(RecordedKey key, const PageElement& focused);

}  // namespace mirunea
