#include <gtk/gtk.h>

#include <string>

#include "tests/gui/browser/browser_test_support.h"

namespace {

using BrowserMessagesTest = BrowserPaneTest;

TEST_F(BrowserMessagesTest, EveryAlertOfThePageStaysReadable) {
    server.serve("/alerts", {.body = R"(<title>alerting</title><script>
        alert('一つ目'); alert('二つ目'); alert('三つ目'); document.title = 'done';
        </script>)"});
    loadTyped(server.url("/alerts"));
    ASSERT_TRUE(waitForTitle("done"));
    const PageMessageBar::Widgets& bar = messageBar(pane());
    ASSERT_TRUE(barShown(bar));
    EXPECT_EQ(shownText(bar), "三つ目");
    EXPECT_EQ(shownHeading(bar), "127.0.0.1:" + std::to_string(server.port()) + " のページからのメッセージ");
    ASSERT_EQ(countText(bar), "3 件中 3 件目");

    clickRealPointer(bar.previous);
    EXPECT_EQ(shownText(bar), "二つ目");
    clickRealPointer(bar.previous);
    EXPECT_EQ(shownText(bar), "一つ目");
    EXPECT_EQ(countText(bar), "3 件中 1 件目");
    EXPECT_FALSE(gtk_widget_get_sensitive(bar.previous));
    clickRealPointer(bar.next);
    EXPECT_EQ(shownText(bar), "二つ目");
}

TEST_F(BrowserMessagesTest, ALongMessageIsShownWholeWithoutTakingThePage) {
    std::string longText;
    for (int i = 0; i < 60; ++i)
        longText += "ログインに失敗しました。もう一度お試しください。" + std::to_string(i) + " ";
    longText += "https://example.invalid/" + std::string(300, 'a');
    server.serve("/long", {.body = "<title>long</title><script>alert('" + longText +
                                   "'); document.title = 'done';</script>"});
    loadTyped(server.url("/long"));
    ASSERT_TRUE(waitForTitle("done"));
    pumpEvents(200ms);
    const PageMessageBar::Widgets& bar = messageBar(pane());
    EXPECT_EQ(shownText(bar), longText);
    EXPECT_FALSE(pango_layout_is_ellipsized(gtk_label_get_layout(GTK_LABEL(bar.text))));
    // Wrapped to the pane's width, and scrolled rather than growing over the page.
    EXPECT_LE(gtk_widget_get_allocated_width(bar.bar),
              gtk_widget_get_allocated_width(pane().native().holder));
    EXPECT_LT(gtk_widget_get_allocated_height(bar.bar),
              gtk_widget_get_allocated_height(pane().native().holder) / 2);
    GtkAdjustment* scroll = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(bar.textScroller));
    EXPECT_GT(gtk_adjustment_get_upper(scroll), gtk_adjustment_get_page_size(scroll));
}

TEST_F(BrowserMessagesTest, TheNextPageStartsWithAnEmptyBar) {
    server.serve("/alerts", {.body = R"(<title>alerted</title><script>alert('前のページ')</script>
        <a href="/quiet" style="position:fixed;inset:0">next</a>)"});
    server.serve("/quiet", {.body = "<title>quiet</title>"});
    loadTyped(server.url("/alerts"));
    ASSERT_TRUE(waitForTitle("alerted"));
    const PageMessageBar::Widgets& bar = messageBar(pane());
    ASSERT_TRUE(barShown(bar));

    // A page the user goes to inside the pane, as well as one loaded from the address box.
    clickRealPointer(GTK_WIDGET(view()), wxPoint(50, 50));
    ASSERT_TRUE(waitForTitle("quiet"));
    EXPECT_FALSE(barShown(bar)) << shownText(bar);
}

}  // namespace
