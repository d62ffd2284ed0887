#include "core/browser/page_messages.h"

#include <gtest/gtest.h>

namespace {

using mirunea::PageMessages;

TEST(PageMessages, KeepsEveryMessageWithTheLatestOnViewAndCountsThem) {
    PageMessages messages;
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(messages.shown(), "");
    messages.add("一つ目");
    EXPECT_EQ(messages.countText(), "") << "a lone message needs no count";
    messages.add("二つ目");
    messages.add("三つ目");
    EXPECT_EQ(messages.shown(), "三つ目");
    EXPECT_EQ(messages.countText(), "3 件中 3 件目");
    EXPECT_FALSE(messages.hasNext());

    messages.showPrevious();
    messages.showPrevious();
    EXPECT_EQ(messages.shown(), "一つ目");
    EXPECT_EQ(messages.countText(), "3 件中 1 件目");
    EXPECT_FALSE(messages.hasPrevious());
    // Stepping back at the first message changes nothing.
    messages.showPrevious();
    EXPECT_EQ(messages.shown(), "一つ目");

    messages.showNext();
    EXPECT_EQ(messages.shown(), "二つ目");
    // A new message comes on view even while the user reads an earlier one.
    messages.add("四つ目");
    EXPECT_EQ(messages.shown(), "四つ目");
    EXPECT_EQ(messages.countText(), "4 件中 4 件目");
}

TEST(PageMessages, EachMessageKeepsItsOwnHeading) {
    PageMessages messages;
    messages.add("保存しました。", "example.com のページからのメッセージ");
    messages.add("新しいウィンドウを開きませんでした");
    EXPECT_EQ(messages.shownHeading(), "");
    messages.showPrevious();
    EXPECT_EQ(messages.shown(), "保存しました。");
    EXPECT_EQ(messages.shownHeading(), "example.com のページからのメッセージ");
    messages.clear();
    EXPECT_EQ(messages.shownHeading(), "");
}

TEST(PageMessages, ANewPageClearsTheOldPagesMessagesButKeepsThoseMeantForIt) {
    PageMessages messages;
    messages.add("old page");
    messages.addForNextPage("opened here instead of a new window");
    EXPECT_EQ(messages.shown(), "old page");

    messages.pageStarted();
    EXPECT_EQ(messages.shown(), "opened here instead of a new window");
    EXPECT_EQ(messages.countText(), "");
    // The waiting message was handed over once; a second page start finds none left and empties
    // the list.
    messages.pageStarted();
    EXPECT_TRUE(messages.empty());

    messages.add("shown");
    messages.addForNextPage("for the next page");
    // Clearing drops the waiting message too, so the page start after it brings nothing in.
    messages.clear();
    messages.pageStarted();
    EXPECT_TRUE(messages.empty());
}

TEST(PageMessages, KeepsOnlyTheLatestWhenAPageSaysTooMuch) {
    PageMessages messages;
    // Adds "0" to "1004"; with 1000 kept, the oldest five fall out and "5" becomes the first. The
    // stepping back below goes one further than needed and stops there.
    for (std::size_t i = 0; i < PageMessages::maxKept + 5; ++i) messages.add(std::to_string(i));
    EXPECT_EQ(messages.countText(), "1000 件中 1000 件目");
    for (std::size_t i = 0; i < PageMessages::maxKept; ++i) messages.showPrevious();
    EXPECT_EQ(messages.shown(), "5");
}

}  // namespace
