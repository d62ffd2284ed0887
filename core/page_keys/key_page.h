#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/page_keys/key_recording.h"
#include "core/page_keys/page_script_message.h"

namespace mirunea {

// An element to label on the page: its key, and a short text of one line (a Tab stop's ordinal, or the
// number of the script's line).
struct PageMark {
    std::string key;
    std::string label;
    bool operator==(const PageMark&) const = default;
};

// The keys' marks labelled 1 to n in their order.
inline std::vector<PageMark> numberedMarks(const std::vector<std::string>& keys) {
    std::vector<PageMark> marks;
    for (const std::string& key : keys) marks.push_back({key, std::to_string(marks.size() + 1)});
    return marks;
}

// A web page as the key features use it, whichever engine shows it: the pane's own, or one out of the
// user's sight. The program's page script runs in every frame of every page it loads, in a script world
// of the program's own that the page can neither see nor change. Every call and every callback comes on
// the program's main thread; nothing is called back once the page is gone.
class KeyPage {
public:
    // Of the main frame's loads; a load that fails is told failed, then finished.
    enum class LoadEvent { started, redirected, committed, failed, finished };

    class Listener {
    public:
        virtual void LoadChanged(LoadEvent) {}
        // The main frame's address changed: a load names its address a moment after its start.
        virtual void AddressChanged() {}
        // The user's own action in the page (a click, a key) starts a navigation to the address, in any
        // frame.
        virtual void UserNavigates(const std::string& /*address*/) {}
        virtual void Heard(const PageScriptMessage&) {}

    protected:
        ~Listener() = default;
    };

    struct FocusAnswer {
        // Nothing when the page itself has the focus rather than one of its elements.
        std::optional<ReportedElement> focused;
        // The element the target key names is on the page.
        bool targetThere = false;
    };

    using Clock = std::chrono::steady_clock;
    using TimerId = unsigned;

    virtual ~KeyPage() = default;

    virtual void AddListener(Listener& listener) = 0;
    virtual void RemoveListener(Listener& listener) = 0;

    // Loads the address fresh, as the pane loads the user's addresses; returns at once.
    virtual void Load(const std::string& address) = 0;
    // Leaves the page for an empty one, so that its timers and requests stop.
    virtual void Unload() = 0;
    // The main frame's address; empty before the first load.
    virtual std::string Address() const = 0;
    // The page shown came as the answer to a form sent (a POST): loading its address again would not
    // bring it back.
    virtual bool CameFromAFormSent() const = 0;

    // The page takes the window's keyboard focus, keeping its own focused element.
    virtual void TakeTheKeyboard() = 0;
    // A real key press and release, handled by the engine as the user's are.
    virtual void Press(RecordedKey key) = 0;
    // Real key presses that type the text (printable ASCII) into whatever has the focus.
    virtual void Type(const std::string& text) = 0;

    // Where the keyboard focus is and whether the target key's element is on the page; the answer comes
    // later, once, unless the questions are cancelled first.
    virtual void AskWhereTheFocusIs(const std::string& targetKey,
                                    std::function<void(FocusAnswer)> answer) = 0;
    virtual void CancelQuestions() = 0;

    // Labels the elements the marks name, the last as the target, until the next call, click or page; the
    // target is kept clear of the view's edges.
    virtual void ShowMarks(const std::vector<PageMark>& marks) = 0;
    // While on, the page script tells the keys pressed, the fields typed into, focus moves and clicks, in
    // every frame from each document's start.
    virtual void WatchForRecording(bool on) = 0;
    // While on, the page script tells every focus change, Tab press and change of the page, as in the page
    // out of sight, so that the script's lines can be played here.
    virtual void WatchForPlaying(bool on) = 0;

    // A page of the same engine, settings and size, out of the user's sight, whose script reports every
    // focus change, Tab press and change of the page. It takes this page's size at each load.
    virtual std::unique_ptr<KeyPage> NewPageOutOfSight() = 0;

    // The clock and timers the features pace themselves by.
    virtual Clock::time_point Now() const = 0;
    virtual TimerId After(std::chrono::milliseconds delay, std::function<void()> due) = 0;
    virtual void CancelTimer(TimerId timer) = 0;
};

}  // namespace mirunea
