/*
 * Serves small local pages and clicks them with the real pointer to check what the pane does when
 * a page asks for a new window. A window the user's click asked for, by a link or by a script,
 * loads in the same pane, while one a script opens by itself is refused. Both times the message
 * bar names the address. The count of shown windows and the server's request log are checked as
 * well, as the title alone would not reveal an extra window or load.
 */
#include <gtk/gtk.h>

#include <string>

#include "tests/gui/browser/browser_test_support.h"

namespace {

class BrowserNewWindowsTest : public BrowserPaneTest {
protected:
    // A real click on the page, which is one big link or button.
    void clickPage() { clickRealPointer(GTK_WIDGET(view()), wxPoint(50, 50)); }
    const PageMessageBar::Widgets& bar() { return messageBar(pane()); }
};

// A page that is one big link or button, so a click anywhere in the pane lands on it.
std::string pageWith(const std::string& title, const std::string& element) {
    return "<title>" + title +
           "</title><style>#target{position:fixed;left:0;top:0;width:100%;height:100%}</style>" + element;
}

TEST_F(BrowserNewWindowsTest, WhatTheUserClickedToOpenInANewWindowOpensInThePane) {
    server.serve("/by-link",
                 {.body = pageWith("link", R"(<a id="target" target="_blank" href="/opened">open</a>)")});
    server.serve("/by-script", {.body = pageWith("script", R"html(<button id="target"
        onclick="window.open('/opened?by-script')">open</button>)html")});
    server.serve("/opened", {.body = "<title>opened</title>"});
    const int windowsBefore = countShownWindows();

    for (const std::string opener : {"/by-link", "/by-script"}) {
        loadTyped(server.url(opener));
        // substr(4) drops "/by-", so "/by-link" waits for the title "link". Without this wait the
        // click could land on the page before.
        ASSERT_TRUE(waitForTitle(opener.substr(4)));
        clickPage();
        EXPECT_TRUE(waitForTitle("opened")) << opener << ": " << title();
        const std::string opened = server.url(opener == "/by-link" ? "/opened" : "/opened?by-script");
        EXPECT_TRUE(barShown(bar())) << opener;
        EXPECT_EQ(shownText(bar()), "新しいウィンドウで開くリンクを、この画面に開きました: " + opened);
    }
    pumpEvents(300ms);
    // The request with the query counts too: one from each opener.
    EXPECT_EQ(server.requestsFor("/opened").size(), 2u);
    EXPECT_EQ(countShownWindows(), windowsBefore);
}

TEST_F(BrowserNewWindowsTest, AWindowAScriptOpensByItselfIsRefusedAndTheUserIsTold) {
    // The timer makes the call outside any click. A refused window.open returns null, and the
    // title carries that to the test.
    server.serve("/pops", {.body = R"(<title>popping</title><script>
        setTimeout(() => { document.title = window.open('/popup') === null ? 'no window' : 'window'; }, 50);
        </script>)"});
    const int windowsBefore = countShownWindows();
    loadTyped(server.url("/pops"));
    EXPECT_TRUE(waitForTitle("no window")) << title();
    EXPECT_EQ(shownText(bar()),
              "ページが開こうとした新しいウィンドウを開きませんでした: " + server.url("/popup"));
    EXPECT_EQ(shownHeading(bar()), "") << "the program speaks, not the page";
    pumpEvents(300ms);
    EXPECT_TRUE(server.requestsFor("/popup").empty());
    EXPECT_EQ(countShownWindows(), windowsBefore);
    EXPECT_EQ(title(), "no window") << "the page was replaced";
}

}  // namespace
