#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/page_keys/key_page.h"

// A page of Tab stops, as an engine would show it, on a clock of its own: what happens on it is queued at
// a time and happens when the test runs the clock, so a test sees the features' pacing without waiting.
// Every answer comes a moment after what caused it, as an engine's do.
class FakeKeyPage final : public mirunea::KeyPage {
public:
    // What a freshly loaded page is like.
    struct Page {
        std::vector<std::string> stops;  // the Tab stops' keys in their order
        // More elements that are on the page but no Tab stop.
        std::vector<std::string> others;
        std::optional<int> focusedAtLoad;  // the stop the page focuses itself
        bool keepsTab = false;             // Tab never moves the focus
        bool tellsTabDown = true;          // a frame whose scripts are off tells no key
        // The page changes every 100 ms for this long after its load.
        std::chrono::milliseconds changesFor{0};
        std::string endsAt;  // the address it shows, when it redirects
        bool failsToLoad = false;
        // How elements describe themselves, by key; one not here is a text field labelled by its key.
        std::map<std::string, mirunea::PageElement> described;
        // Space or Alt+Enter on this stop sends the form, and the page after it comes.
        std::string sender;
        std::vector<Page> afterSending;
    };
    static Page withStops(std::vector<std::string> stops) {
        Page page;
        page.stops = std::move(stops);
        return page;
    }

    // The page each load shows: the first load's, the second's, ... the last one for the loads after.
    std::vector<Page> pages;

    // What the features did to it.
    std::vector<std::string> loads;
    std::vector<Clock::time_point> tabPresses;
    std::vector<mirunea::RecordedKey> keysPressed;
    // What was typed, into which element.
    std::vector<std::pair<std::string, std::string>> typed;
    std::vector<std::vector<mirunea::PageMark>> marksShown;
    bool watchingForRecording = false;
    bool watchingForPlaying = false;
    int pagesMadeOutOfSight = 0;
    FakeKeyPage* outOfSight = nullptr;

    void AddListener(Listener& listener) override { listeners_.push_back(&listener); }
    void RemoveListener(Listener& listener) override { std::erase(listeners_, &listener); }

    void Load(const std::string& address) override {
        loads.push_back(address);
        Show(pages.at(std::min(loads.size(), pages.size()) - 1), address);
    }
    void Unload() override {
        ++loadNumber_;
        address_ = "about:blank";
        shown_ = {};
        focus_.reset();
    }
    std::string Address() const override { return address_; }
    bool CameFromAFormSent() const override { return cameFromAFormSent; }
    bool cameFromAFormSent = false;

    void Press(mirunea::RecordedKey key) override {
        using mirunea::RecordedKey;
        keysPressed.push_back(key);
        if (key == RecordedKey::tab) tabPresses.push_back(now_);
        Later([this, key] {
            const bool tab = key == RecordedKey::tab || key == RecordedKey::shiftTab;
            if (tab && shown_.tellsTabDown) Tell(message(mirunea::PageScriptMessage::Kind::tabDown));
            if ((key == RecordedKey::space || key == RecordedKey::altEnter) && focus_ &&
                shown_.stops[*focus_] == shown_.sender && !shown_.afterSending.empty())
                return Show(shown_.afterSending.front(), address_ + "/sent");
            if (!tab || shown_.keepsTab) return;
            const int stops = static_cast<int>(shown_.stops.size());
            const int next =
                key == RecordedKey::tab ? (focus_ ? *focus_ + 1 : 0) : (focus_ ? *focus_ - 1 : stops - 1);
            if (next < 0 || next >= stops) {
                focus_.reset();  // to the window around the page
                return;
            }
            focus_ = next;
            Tell(focusMessage(shown_.stops[next]));
        });
    }
    void TakeTheKeyboard() override { ++keyboardTaken; }
    int keyboardTaken = 0;
    void Type(const std::string& text) override {
        typed.emplace_back(focus_ ? shown_.stops[*focus_] : "", text);
    }

    void AskWhereTheFocusIs(const std::string& targetKey, std::function<void(FocusAnswer)> answer) override {
        const int question = questionNumber_;
        Later([this, question, targetKey, answer = std::move(answer)] {
            if (question != questionNumber_) return;
            FocusAnswer told;
            if (focus_) told.focused = described(shown_.stops[*focus_]);
            told.targetThere = std::ranges::find(shown_.stops, targetKey) != shown_.stops.end() ||
                               std::ranges::find(shown_.others, targetKey) != shown_.others.end();
            answer(told);
        });
    }
    void CancelQuestions() override { ++questionNumber_; }

    void ShowMarks(const std::vector<mirunea::PageMark>& marks) override { marksShown.push_back(marks); }
    void WatchForRecording(bool on) override { watchingForRecording = on; }
    void WatchForPlaying(bool on) override { watchingForPlaying = on; }

    std::unique_ptr<KeyPage> NewPageOutOfSight() override {
        ++pagesMadeOutOfSight;
        auto page = std::make_unique<FakeKeyPage>();
        page->pages = pages;
        outOfSight = page.get();
        return page;
    }

    Clock::time_point Now() const override { return now_; }
    TimerId After(std::chrono::milliseconds delay, std::function<void()> due) override {
        const TimerId timer = ++timerNumber_;
        timers_.emplace(timer, std::make_pair(now_ + delay, std::move(due)));
        return timer;
    }
    void CancelTimer(TimerId timer) override { timers_.erase(timer); }

    // Runs the clock until nothing is due any more or the time is up, on this page and on the one it made
    // out of sight, in the order things fall due.
    void Run(std::chrono::milliseconds atMost = std::chrono::seconds(60)) {
        const Clock::time_point end = now_ + atMost;
        while (true) {
            FakeKeyPage* page = nullptr;
            for (FakeKeyPage* candidate : {this, outOfSight})
                if (candidate != nullptr && candidate->NextDue() && *candidate->NextDue() <= end &&
                    (page == nullptr || *candidate->NextDue() < *page->NextDue()))
                    page = candidate;
            if (page == nullptr) break;
            const Clock::time_point at = *page->NextDue();
            for (FakeKeyPage* each : {this, outOfSight})
                if (each != nullptr) each->now_ = at;
            page->RunFirstDue();
        }
        for (FakeKeyPage* each : {this, outOfSight})
            if (each != nullptr) each->now_ = std::max(each->now_, end);
    }

    // What the page's script tells, as it would tell it.
    void Tell(const mirunea::PageScriptMessage& message) {
        for (auto& listener : Listeners()) listener->Heard(message);
    }
    void TellLoad(LoadEvent event) {
        for (auto& listener : Listeners()) listener->LoadChanged(event);
    }
    void TellUserNavigates(const std::string& address) {
        for (auto& listener : Listeners()) listener->UserNavigates(address);
    }
    void ShowAddress(const std::string& address) {
        address_ = address;
        for (auto& listener : Listeners()) listener->AddressChanged();
    }

    static mirunea::ReportedElement element(const std::string& key) {
        mirunea::ReportedElement element;
        element.key = key;
        element.element.tag = "input";
        element.element.label = key;
        return element;
    }
    static mirunea::PageScriptMessage message(mirunea::PageScriptMessage::Kind kind) {
        mirunea::PageScriptMessage message;
        message.kind = kind;
        return message;
    }
    mirunea::PageScriptMessage focusMessage(const std::string& key) const {
        mirunea::PageScriptMessage focus = message(mirunea::PageScriptMessage::Kind::focus);
        focus.element = described(key);
        return focus;
    }

private:
    // The page comes a moment from now, at the address.
    void Show(const Page& page, const std::string& address) {
        const int load = ++loadNumber_;
        Later([this, load, address, page] {
            if (load != loadNumber_) return;
            shown_ = page;
            address_ = page.endsAt.empty() ? address : page.endsAt;
            focus_ = page.focusedAtLoad;
            TellLoad(LoadEvent::started);
            if (page.failsToLoad) TellLoad(LoadEvent::failed);
            TellLoad(LoadEvent::committed);
            for (auto& listener : Listeners()) listener->AddressChanged();
            if (focus_) Tell(focusMessage(shown_.stops[*focus_]));
            TellLoad(LoadEvent::finished);
            for (auto at = std::chrono::milliseconds(100); at <= page.changesFor;
                 at += std::chrono::milliseconds(100))
                Later(
                    [this, load] {
                        if (load == loadNumber_) Tell(message(mirunea::PageScriptMessage::Kind::changed));
                    },
                    at);
        });
    }
    mirunea::ReportedElement described(const std::string& key) const {
        mirunea::ReportedElement reported = element(key);
        if (const auto found = shown_.described.find(key); found != shown_.described.end())
            reported.element = found->second;
        return reported;
    }
    // What is queued to happen a moment from now.
    void Later(std::function<void()> happens,
               std::chrono::milliseconds after = std::chrono::milliseconds(1)) {
        After(after, std::move(happens));
    }
    std::vector<Listener*> Listeners() const { return listeners_; }
    std::optional<Clock::time_point> NextDue() const {
        std::optional<Clock::time_point> next;
        for (const auto& [timer, due] : timers_)
            if (!next || due.first < *next) next = due.first;
        return next;
    }
    void RunFirstDue() {
        auto first = timers_.begin();
        for (auto each = timers_.begin(); each != timers_.end(); ++each)
            if (each->second.first < first->second.first) first = each;
        std::function<void()> due = std::move(first->second.second);
        timers_.erase(first);
        due();
    }

    std::vector<Listener*> listeners_;
    Clock::time_point now_{};
    TimerId timerNumber_ = 0;
    // By number, so that of two due at once the earlier queued happens first.
    std::map<TimerId, std::pair<Clock::time_point, std::function<void()>>> timers_;
    int loadNumber_ = 0;
    int questionNumber_ = 0;
    Page shown_;
    std::string address_;
    std::optional<int> focus_;
};

namespace mirunea {
// A mark as a failed expectation shows it.
inline void PrintTo(const PageMark& mark, std::ostream* out) {
    *out << mark.label << " on " << mark.key;
}
}  // namespace mirunea

// An element as the page describes it, labelled by its key.
inline std::pair<std::string, mirunea::PageElement> described(const char* key, const char* tag,
                                                              const char* type = "") {
    mirunea::PageElement element;
    element.tag = tag;
    element.type = type;
    element.label = key;
    return {key, element};
}

// Links, the ID and password fields, and the button that sends the form to the page after it.
inline FakeKeyPage::Page fakeLoginPage(FakeKeyPage::Page afterSending = FakeKeyPage::withStops({"welcome"})) {
    FakeKeyPage::Page page = FakeKeyPage::withStops({"home", "help", "id", "pass", "login", "terms"});
    page.described = {described("home", "a"), described("help", "a"), described("pass", "input", "password"),
                      described("login", "button"), described("terms", "a")};
    page.sender = "login";
    page.afterSending = {std::move(afterSending)};
    return page;
}
