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
              gtk_widget_get_allocated_width(BrowserPane::Native::of(pane()).holder));
    EXPECT_LT(gtk_widget_get_allocated_height(bar.bar),
              gtk_widget_get_allocated_height(BrowserPane::Native::of(pane()).holder) / 2);
    GtkAdjustment* scroll = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(bar.textScroller));
    EXPECT_GT(gtk_adjustment_get_upper(scroll), gtk_adjustment_get_page_size(scroll));
}

// Where the widget lies in the bar, in the bar's coordinates.
GdkRectangle placeInBar(GtkWidget* widget, GtkWidget* bar) {
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(widget, bar, 0, 0, &x, &y);
    return {x, y, allocation.width, allocation.height};
}

TEST_F(BrowserMessagesTest, EveryMessageShowsWholeAboveTheButtonsInABarNoTallerThanItNeeds) {
    // A one-line message, the redirect warning's four lines and, with the buttons of several messages, both;
    const std::string fourLines =
        "数えたページはアドレス欄のアドレスと違います。\\n数えたのはリダイレクトの先です。\\n"
        "Tab の数は先のページのものです。\\nTai-Open の行が開くのはアドレス欄のアドレスです。";
    // And a long line that the bar wraps.
    const std::string wrapped =
        "スクリプトに Tai-Open の行がないので、読み込んだばかりのページの先頭から数えました。"
        "ページを開く行を先に書くと、そのページを開いたところから数えます。";
    const std::string scripts[] = {"alert('保存しました。')", "alert('" + fourLines + "')",
                                   "alert('一つ目'); alert('" + fourLines + "')", "alert('" + wrapped + "')"};
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        server.serve("/alerts", {.body = "<title>alerting</title><script>" + script +
                                         "; document.title = 'done';</script>"});
        loadTyped(server.url("/alerts"));
        ASSERT_TRUE(waitForTitle("done"));
        pumpEvents(200ms);
        const PageMessageBar::Widgets& bar = messageBar(pane());
        const GdkRectangle text = placeInBar(bar.text, bar.bar);
        const GdkRectangle shown = placeInBar(bar.textScroller, bar.bar);
        // The whole text within the part of the bar that shows it, or scrolled there.
        GtkAdjustment* scroll = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(bar.textScroller));
        EXPECT_LE(gtk_adjustment_get_upper(scroll), gtk_adjustment_get_page_size(scroll));
        EXPECT_GE(shown.height, text.height);
        // Nothing lies over it.
        for (GtkWidget* part : {bar.heading, bar.previous, bar.next}) {
            if (!gtk_widget_get_visible(part)) continue;
            const GdkRectangle place = placeInBar(part, bar.bar);
            EXPECT_TRUE(place.y + place.height <= shown.y || place.y >= shown.y + shown.height);
        }
        gint minimum = 0, natural = 0;
        gtk_widget_get_preferred_height_for_width(bar.text, text.width, &minimum, &natural);
        EXPECT_GE(text.height, natural);
        // The bar takes the text's height, a line above it for who speaks and the way through several
        // messages, and a few pixels of margin.
        const int needed = natural + gtk_widget_get_allocated_height(bar.headingRow);
        EXPECT_LE(gtk_widget_get_allocated_height(bar.bar), needed + 12);
    }
}

TEST_F(BrowserMessagesTest, TheNextPageStartsWithAnEmptyBar) {
    // The link is fixed over the whole view, so the click at (50, 50) hits it.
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
