#include <string>
#include <vector>

#include "tests/gui/browser/browser_test_support.h"
#include "tests/gui/dialog_recorder.h"

namespace {

using UrlButtonTest = BrowserPaneTest;

bool isLoading(WebKitWebView* view) {
    return webkit_web_view_is_loading(view);
}

TEST_F(UrlButtonTest, EveryLoadOfACacheablePageIsAFullRequest) {
    const std::vector<std::pair<std::string, std::string>> cacheable = {
        {"ETag", "\"v1\""},
        {"Last-Modified", "Mon, 01 Jan 2024 00:00:00 GMT"},
        {"Cache-Control", "max-age=3600"}};
    server.serve("/page",
                 {"text/html", "<title>Cached page</title><script src='/script.js'></script>", cacheable});
    server.serve("/script.js", {"text/javascript", "document.title = 'Cached page, script ran';", cacheable});

    for (size_t load = 1; load <= 2; ++load) {
        loadTyped(server.url("/page"));
        // The engine may report the title a script set after it has reported the end of the load.
        ASSERT_TRUE(waitFor(
            [&] {
                return server.requestsFor("/script.js").size() == load && !isLoading(view()) &&
                       title() == "Cached page, script ran";
            },
            pageTimeout))
            << "load " << load << ", title " << title();
    }

    ASSERT_EQ(server.requestsFor("/page").size(), 2u);
    for (const auto& request : server.requests()) {
        EXPECT_FALSE(request.has("if-none-match")) << request.target;
        EXPECT_FALSE(request.has("if-modified-since")) << request.target;
    }
    for (const auto& request : server.requestsFor("/page")) {
        EXPECT_EQ(request.headers.at("cache-control"), "no-cache");
        EXPECT_EQ(request.headers.at("pragma"), "no-cache");
    }
}

TEST_F(UrlButtonTest, APageThatNamesNoEncodingIsReadAsShiftJisAndOneThatDoesAsItSays) {
    // "日本語" in Shift_JIS, then in UTF-8.
    server.serve("/legacy", {"text/html", "<title>\x93\xfa\x96\x7b\x8c\xea</title>"});
    server.serve("/declared", {"text/html; charset=utf-8", "<title>日本語</title>"});
    for (const char* page : {"/legacy", "/declared"}) {
        loadTyped(server.url(page));
        EXPECT_TRUE(waitFor([&] { return !isLoading(view()) && title() == "日本語"; }, pageTimeout))
            << page << ": title " << title();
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

TEST_F(UrlButtonTest, JapaneseAddressesLeaveAsUtf8) {
    struct Case {
        std::string typed, target;
    };
    const std::vector<Case> cases = {
        {server.url("/日本語.html"), "/%E6%97%A5%E6%9C%AC%E8%AA%9E.html"},
        {server.url("/検索?q=é&言葉=ｶﾅ"),
         "/%E6%A4%9C%E7%B4%A2?q=%C3%A9&%E8%A8%80%E8%91%89=%EF%BD%B6%EF%BE%85"},
    };
    for (const Case& typed : cases) {
        const size_t before = server.requests().size();
        loadTyped(typed.typed);
        ASSERT_TRUE(waitFor([&] { return server.requests().size() > before; }, pageTimeout)) << typed.typed;
        EXPECT_EQ(server.requests().back().target, typed.target);
        EXPECT_EQ(address().GetValue().utf8_string(), typed.typed);
    }
}

// A Japanese host name goes out in its IDN form. The navigation is stopped before it leaves the machine.
TEST_F(UrlButtonTest, JapaneseHostNamesBecomeTheirIdnForm) {
    server.serve("/first", {"text/html", "<title>first</title>"});
    loadTyped(server.url("/first"));
    ASSERT_TRUE(waitForTitle("first"));
    std::string navigatedTo;
    const gulong handler = g_signal_connect(
        view(), "decide-policy",
        G_CALLBACK(+[](WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                       gpointer seen) {
            if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return gboolean{FALSE};
            WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
                WEBKIT_NAVIGATION_POLICY_DECISION(decision));
            *static_cast<std::string*>(seen) =
                webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
            webkit_policy_decision_ignore(decision);
            return gboolean{TRUE};
        }),
        &navigatedTo);

    loadTyped("例え.jp/パス");
    EXPECT_TRUE(waitFor([&] { return !navigatedTo.empty(); }, pageTimeout));
    EXPECT_EQ(navigatedTo, "http://xn--r8jz45g.jp/%E3%83%91%E3%82%B9");
    g_signal_handler_disconnect(view(), handler);
}

TEST_F(UrlButtonTest, LoadsInTheBackgroundIntoTheWholePane) {
    server.serve("/page", {"text/html", "<title>Loaded</title>"});
    loadTyped(server.url("/page"));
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
    EXPECT_EQ(server.requestsFor("/start").size(), 2u);

    click("Button2");
    EXPECT_EQ(withCrLf(memo().GetValue()), "Tai-Open=" + typed + "\r\n");
}

}  // namespace
