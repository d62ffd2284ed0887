/*
 * Types addresses into a browser pane and compares what the pane and its view report with what a
 * local recording server received. Replies are registered first, because the server picks its
 * answer when a request arrives; then an address is loaded, and the checks wait for a request, a
 * title or the end of loading, since loads run in the background. The server's record keeps
 * growing during a test, so the checks count requests or compare against an earlier count.
 */
#include <string>
#include <vector>

#include "browser_test_support.h"
#include "dialog_recorder.h"

namespace {

using UrlButtonTest = BrowserPaneTest;

bool isLoading(WebKitWebView* view) {
    return webkit_web_view_is_loading(view);
}

TEST_F(UrlButtonTest, EveryLoadOfACacheablePageIsAFullRequest) {
    // Each header invites caching in its own way: the first two would turn a repeat load into a
    // conditional request, and max-age=3600 would let it skip the server for an hour.
    const std::vector<std::pair<std::string, std::string>> cacheable = {
        {"ETag", "\"v1\""},
        {"Last-Modified", "Mon, 01 Jan 2024 00:00:00 GMT"},
        {"Cache-Control", "max-age=3600"}};
    server.serve("/page",
                 {"text/html", "<title>Cached page</title><script src='/script.js'></script>", cacheable});
    server.serve("/script.js", {"text/javascript", "document.title = 'Cached page, script ran';", cacheable});

    // The counter doubles as the expected number of script requests: a second load served from a
    // cache would leave the count at 1 and run into the timeout.
    for (size_t load = 1; load <= 2; ++load) {
        loadTyped(server.url("/page"));
        ASSERT_TRUE(
            waitFor([&] { return server.requestsFor("/script.js").size() == load && !isLoading(view()); },
                    pageTimeout))
            << "load " << load;
        // The title the script sets reaches the view a moment after the load has ended.
        waitFor([&] { return title() == "Cached page, script ran"; }, pageTimeout);
        EXPECT_EQ(title(), "Cached page, script ran");
    }

    ASSERT_EQ(server.requestsFor("/page").size(), 2u);
    // Covers the script's requests as well as the page's. The names are in lower case because the
    // server stores them so.
    for (const auto& request : server.requests()) {
        EXPECT_FALSE(request.has("if-none-match")) << request.target;
        EXPECT_FALSE(request.has("if-modified-since")) << request.target;
    }
    for (const auto& request : server.requestsFor("/page")) {
        EXPECT_EQ(request.headers.at("cache-control"), "no-cache");
        EXPECT_EQ(request.headers.at("pragma"), "no-cache");
    }
}

TEST_F(UrlButtonTest, TheTypedAddressReachesTheServerUnchanged) {
    const std::string port = std::to_string(server.port());
    const std::string longQuery = "/long?" + std::string(4000, 'q');
    struct Case {
        std::string typed, requested, target;
    };
    const std::vector<Case> cases = {
        {server.url("/with space"), server.url("/with space"), "/with%20space"},
        {server.url(longQuery), server.url(longQuery), longQuery},
        {"127.0.0.1:" + port + "/no-scheme", server.url("/no-scheme"), "/no-scheme"},
        {"localhost:" + port + "/by-name", "http://localhost:" + port + "/by-name", "/by-name"},
    };
    for (const Case& typed : cases) {
        const size_t before = server.requests().size();
        loadTyped(typed.typed);
        EXPECT_EQ(pane().RequestedAddress(), typed.requested);
        ASSERT_TRUE(waitFor([&] { return server.requests().size() > before; }, pageTimeout)) << typed.typed;
        EXPECT_EQ(server.requests().back().target, typed.target);
        EXPECT_EQ(address().GetValue().utf8_string(), typed.typed);
    }
}

TEST_F(UrlButtonTest, LoadsInTheBackgroundIntoTheWholePane) {
    server.serve("/page", {"text/html", "<title>Loaded</title>"});
    loadTyped(server.url("/page"));
    // Must come before any wait: a load that blocked until it was done would have ended by now.
    EXPECT_TRUE(isLoading(view()));
    ASSERT_TRUE(waitForTitle("Loaded"));
    pumpEvents();
    EXPECT_EQ(gtk_widget_get_allocated_width(GTK_WIDGET(view())), pane().GetSize().GetWidth());
    EXPECT_EQ(gtk_widget_get_allocated_height(GTK_WIDGET(view())), pane().GetSize().GetHeight());
}

TEST_F(UrlButtonTest, EmptyOrFailingAddressesShowNothingOfOurs) {
    DialogRecorder recorder;
    for (const std::string typed : {"", "no such page", "http://127.0.0.1:1/refused"}) {
        loadTyped(typed);
        EXPECT_EQ(pane().RequestedAddress(), typed);
        EXPECT_TRUE(waitFor([&] { return !isLoading(view()); }, pageTimeout)) << typed;
    }
    EXPECT_EQ(recorder.dialogsShown, 0);
    EXPECT_TRUE(form->IsShown());
}

TEST_F(UrlButtonTest, AfterFollowingALinkTheButtonLoadsTheTypedAddressAgain) {
    server.serve("/start", {"text/html", "<title>Start</title><a id='next' href='/next'>next</a>"});
    server.serve("/next", {"text/html", "<title>Next</title>"});
    const std::string typed = server.url("/start");
    loadTyped(typed);
    ASSERT_TRUE(waitForTitle("Start"));

    evaluate("document.getElementById('next').click()");
    ASSERT_TRUE(waitForTitle("Next"));
    EXPECT_EQ(address().GetValue().utf8_string(), typed);

    click("Button4");
    EXPECT_TRUE(waitForTitle("Start"));
    // One request from the first load and one from the button, so the title came from a new
    // request and not from a page kept in the history.
    EXPECT_EQ(server.requestsFor("/start").size(), 2u);

    click("Button2");
    EXPECT_EQ(withCrLf(memo().GetValue()), "Tai-Open=" + typed + "\r\n");
}

}  // namespace
