#include "core/page_keys/tab_press.h"

namespace mirunea {

TabPress::TabPress(KeyPage& page) : page_(page) {
    page_.AddListener(*this);
}

TabPress::~TabPress() {
    Cancel();
    page_.RemoveListener(*this);
}

void TabPress::Press(RecordedKey key, std::function<void()> handled) {
    Cancel();
    handled_ = std::move(handled);
    page_.Press(key);
    timer_ = page_.After(tabDownWait, [this] {
        timer_.reset();
        Handled();
    });
}

void TabPress::Cancel() {
    if (timer_) page_.CancelTimer(*timer_);
    timer_.reset();
    handled_ = nullptr;
}

void TabPress::Heard(const PageScriptMessage& message) {
    if (message.kind == PageScriptMessage::Kind::tabDown && timer_) Handled();
}

void TabPress::Handled() {
    std::function<void()> handled = std::move(handled_);
    Cancel();
    if (handled) handled();
}

}  // namespace mirunea
