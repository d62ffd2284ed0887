#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "core/page_keys/key_page.h"

namespace mirunea {

// When a page is ready for keys, as the automation program waits for it: once no load runs and it has
// not changed for pageQuietFor, looked at every pageQuietLook; a page that keeps changing is taken as it
// is after pageQuietAtMost.
inline constexpr std::chrono::milliseconds pageQuietFor{300};
inline constexpr std::chrono::milliseconds pageQuietAtMost{5000};
inline constexpr std::chrono::milliseconds pageQuietLook{50};

// Looks at a page every pageQuietLook until the waiter's rule says the wait is over. A load's progress, a
// focus move or a change the page script tells makes the page busy again.
class QuietWait : private KeyPage::Listener {
public:
    struct Look {
        bool loading = false;
        // No load runs and nothing changed for pageQuietFor.
        bool quiet = false;
        // Since the wait started, or since a load under it finished.
        KeyPage::Clock::duration waited{};
    };
    using Over = std::function<bool(const Look&)>;
    using Then = std::function<void(const Look&)>;

    explicit QuietWait(KeyPage& page);
    ~QuietWait();
    QuietWait(const QuietWait&) = delete;
    QuietWait& operator=(const QuietWait&) = delete;

    // Drops a wait under way. loadAsked: the waiter has just asked for a load that the page has yet to
    // tell of.
    void Start(Over over, Then then, bool loadAsked = false);
    void Cancel();

    // The usual rule: quiet, or a page that keeps changing after pageQuietAtMost.
    static bool quietOrWaitedEnough(const Look& look);

private:
    void LoadChanged(KeyPage::LoadEvent event) override;
    void Heard(const PageScriptMessage& message) override;
    void OnLook();

    KeyPage& page_;
    Over over_;
    Then then_;
    std::optional<KeyPage::TimerId> look_;
    bool loading_ = false;
    KeyPage::Clock::time_point startedAt_;
    KeyPage::Clock::time_point lastChangeAt_;
};

}  // namespace mirunea
