#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace mirunea {

// The messages of the page shown in the browser pane: what its script said (alerts) and what the pane
// tells about it (a window it was refused, a window link opened in place). Every one is kept, so none is
// lost when several come in a row; one is on view, the latest unless the user goes back to an earlier one.
class PageMessages {
public:
    // A page that alerts from a timer would otherwise fill the memory; past this the oldest go.
    static constexpr std::size_t maxKept = 1000;

    // Adds a message of the page shown and puts it on view; the heading, if any, says who speaks.
    void add(std::string text, std::string heading = {});
    // Adds a message about the page that is about to load, so that the start of that load keeps it.
    void addForNextPage(std::string text);
    // Another page starts loading: the old page's messages go, and those kept for the new one come in.
    void pageStarted();
    // Drops every message, those kept for the next page too.
    void clear();

    void showPrevious();
    void showNext();
    bool hasPrevious() const { return shown_ > 0; }
    bool hasNext() const { return shown_ + 1 < messages_.size(); }

    bool empty() const { return messages_.empty(); }
    // The message on view and its heading; empty when there is none.
    const std::string& shown() const;
    const std::string& shownHeading() const;
    // Where the message on view stands, as "3 件中 2 件目"; empty for a lone message, which needs no count.
    std::string countText() const;

private:
    struct Message {
        std::string text;
        std::string heading;
    };
    std::vector<Message> messages_;
    std::vector<std::string> forNextPage_;
    std::size_t shown_ = 0;
};

}  // namespace mirunea
