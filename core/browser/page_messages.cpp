/*
 * Keeps a page's messages, oldest first, and the index of the one shown, which stays below the
 * size, or at 0 when there are none. Texts for the next page wait in a list of their own until
 * pageStarted moves them in.
 */
#include "core/browser/page_messages.h"

namespace mirunea {

void PageMessages::add(std::string text, std::string heading) {
    // Dropping the oldest first keeps the list within maxKept.
    if (messages_.size() == maxKept) messages_.erase(messages_.begin());
    messages_.push_back({std::move(text), std::move(heading)});
    shown_ = messages_.size() - 1;
}

void PageMessages::addForNextPage(std::string text) {
    forNextPage_.push_back(std::move(text));
}

void PageMessages::pageStarted() {
    messages_.clear();
    shown_ = 0;
    // Going through add applies the same limit and leaves the last waiting text shown.
    for (std::string& text : forNextPage_) add(std::move(text));
    forNextPage_.clear();
}

void PageMessages::clear() {
    messages_.clear();
    forNextPage_.clear();
    shown_ = 0;
}

void PageMessages::showPrevious() {
    if (hasPrevious()) --shown_;
}

void PageMessages::showNext() {
    if (hasNext()) ++shown_;
}

const std::string& PageMessages::shown() const {
    static const std::string none;
    return messages_.empty() ? none : messages_[shown_].text;
}

const std::string& PageMessages::shownHeading() const {
    static const std::string none;
    return messages_.empty() ? none : messages_[shown_].heading;
}

std::string PageMessages::countText() const {
    if (messages_.size() < 2) return "";
    // The index counts from 0, so index 1 of three reads "3 件中 2 件目".
    return std::to_string(messages_.size()) + " 件中 " + std::to_string(shown_ + 1) + " 件目";
}

}  // namespace mirunea
