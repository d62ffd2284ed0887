#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "core/page_keys/key_page.h"

namespace mirunea {

// Presses Tab or Shift+Tab on a page and tells once the engine has handled it: when the page script
// tells the key went down, or after tabDownWait, as a frame whose scripts are off tells nothing.
class TabPress : private KeyPage::Listener {
public:
    explicit TabPress(KeyPage& page);
    ~TabPress();
    TabPress(const TabPress&) = delete;
    TabPress& operator=(const TabPress&) = delete;

    void Press(RecordedKey key, std::function<void()> handled);
    void Cancel();

    // Long enough for any page to handle a Tab.
    static constexpr std::chrono::milliseconds tabDownWait{1000};

private:
    void Heard(const PageScriptMessage& message) override;
    void Handled();

    KeyPage& page_;
    std::function<void()> handled_;
    std::optional<KeyPage::TimerId> timer_;
};

}  // namespace mirunea
