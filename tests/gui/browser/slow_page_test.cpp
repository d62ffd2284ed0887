#include <gtk/gtk.h>

#include <string>

#include "tests/gui/browser/browser_test_support.h"

namespace {

using BrowserSlowPageTest = BrowserPaneTest;

// Counts each time the bar comes to show a slow load.
void countShowings(GtkWidget* loading, int& showings) {
    g_signal_connect(loading, "show",
                     G_CALLBACK(+[](GtkWidget*, gpointer count) { ++*static_cast<int*>(count); }), &showings);
}

TEST_F(BrowserSlowPageTest, AQuickPageShowsNoLoading) {
    server.serve("/quick", {.body = "<title>quick</title>"});
    int showings = 0;
    countShowings(messageBar(pane()).loading, showings);
    for (int load = 0; load < 3; ++load) {
        loadTyped(server.url("/quick"));
        ASSERT_TRUE(waitForTitle("quick"));
    }
    pumpEvents(700ms);
    EXPECT_EQ(showings, 0);
    EXPECT_FALSE(barShown(messageBar(pane())));
}

TEST_F(BrowserSlowPageTest, ASlowPageIsShownLoadingUntilTheUserStopsIt) {
    enum class Stop { EscInThePage, EscInTheBar, Button };
    for (const Stop stop : {Stop::EscInThePage, Stop::EscInTheBar, Stop::Button}) {
        SCOPED_TRACE(static_cast<int>(stop));
        server.serve("/slow", {.body = "<title>slow</title>", .delay = 60s});
        loadTyped(server.url("/slow"));
        const PageMessageBar::Widgets& bar = messageBar(pane());
        ASSERT_TRUE(waitFor([&] { return gtk_widget_get_visible(bar.loading); }, pageTimeout));
        EXPECT_TRUE(barShown(bar));
        EXPECT_EQ(std::string(gtk_label_get_text(GTK_LABEL(bar.loading))),
                  "127.0.0.1:" + std::to_string(server.port()) + " を読み込んでいます… (Esc で中止)");

        if (stop == Stop::Button) {
            clickRealPointer(bar.stopLoading);
        } else {
            gtk_widget_grab_focus(stop == Stop::EscInThePage ? GTK_WIDGET(view()) : bar.stopLoading);
            Keyboard(*form).press(WXK_ESCAPE);
        }
        ASSERT_TRUE(waitFor([&] { return !webkit_web_view_is_loading(view()); }));
        EXPECT_FALSE(gtk_widget_get_visible(bar.loading));
        EXPECT_EQ(shownText(bar), "読み込みを中止しました: " + server.url("/slow"));
    }
}

}  // namespace
