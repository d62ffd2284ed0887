#include "core/page_keys/quiet_wait.h"

namespace mirunea {

QuietWait::QuietWait(KeyPage& page) : page_(page) {
    page_.AddListener(*this);
}

QuietWait::~QuietWait() {
    Cancel();
    page_.RemoveListener(*this);
}

void QuietWait::Start(Over over, Then then, bool loadAsked) {
    Cancel();
    over_ = std::move(over);
    then_ = std::move(then);
    loading_ = loadAsked;
    startedAt_ = lastChangeAt_ = page_.Now();
    look_ = page_.After(pageQuietLook, [this] { OnLook(); });
}

void QuietWait::Cancel() {
    if (look_) page_.CancelTimer(*look_);
    look_.reset();
    over_ = nullptr;
    then_ = nullptr;
}

bool QuietWait::quietOrWaitedEnough(const Look& look) {
    return look.quiet || look.waited >= pageQuietAtMost;
}

void QuietWait::OnLook() {
    look_.reset();
    const KeyPage::Clock::time_point now = page_.Now();
    const Look look{.loading = loading_,
                    .quiet = !loading_ && now - lastChangeAt_ >= pageQuietFor,
                    .waited = now - startedAt_};
    if (!over_(look)) {
        look_ = page_.After(pageQuietLook, [this] { OnLook(); });
        return;
    }
    const Then then = std::move(then_);
    over_ = nullptr;
    then(look);
}

void QuietWait::LoadChanged(KeyPage::LoadEvent event) {
    if (!look_) return;
    const KeyPage::Clock::time_point now = page_.Now();
    if (event == KeyPage::LoadEvent::started) loading_ = true;
    if (event == KeyPage::LoadEvent::finished) {
        loading_ = false;
        startedAt_ = now;
    }
    lastChangeAt_ = now;
}

void QuietWait::Heard(const PageScriptMessage& message) {
    using Kind = PageScriptMessage::Kind;
    if (look_ && (message.kind == Kind::changed || message.kind == Kind::focus)) lastChangeAt_ = page_.Now();
}

}  // namespace mirunea
