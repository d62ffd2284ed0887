#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "browser/page_loader_gtk.h"
#include "tests/gui/browser/browser_test_support.h"

namespace {

class BrowserQuestionsTest : public BrowserPaneTest {
protected:
    const PageMessageBar::Widgets& bar() { return messageBar(pane()); }
    bool asks(const std::string& question) {
        return waitFor([&] { return gtk_widget_get_visible(bar().ok) && shownText(bar()) == question; },
                       pageTimeout);
    }
    // Whether the engine ends the pane's web process from now on.
    void watchForTermination() {
        g_signal_connect(view(), "web-process-terminated",
                         G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer flag) {
                             *static_cast<bool*>(flag) = true;
                         }),
                         &terminated);
    }
    void TearDown() override {
        if (form != nullptr && BrowserPane::Native::of(pane()).view != nullptr)
            g_signal_handlers_disconnect_by_data(view(), &terminated);
        BrowserPaneTest::TearDown();
    }
    bool terminated = false;
};

// The page tells the test server what its question was answered, before it goes on.
constexpr const char* reportAnswer = R"(
    function report(answer) {
        const request = new XMLHttpRequest();
        request.open('GET', '/answer?' + answer, false);
        request.send();
    })";

TEST_F(BrowserQuestionsTest, ConfirmWaitsForTheUsersClickOrKey) {
    server.serve("/login", {.body = std::string("<title>asking</title><script>") + R"(
        setTimeout(() => {
            const answers = [confirm('ログインしますか？'), confirm('保存しますか？'), confirm('続けますか？')];
            document.title = 'answers ' + answers.join(' ');
        }, 0);
        </script>)"});
    loadTyped(server.url("/login"));
    ASSERT_TRUE(asks("ログインしますか？"));
    EXPECT_FALSE(gtk_widget_get_visible(bar().entry));
    EXPECT_TRUE(gtk_widget_has_focus(bar().ok));
    // The page waits for the answer, for as long as the user takes, and the window goes on meanwhile.
    pumpEvents(2 * PageLoader::answerTimeout);
    EXPECT_EQ(title(), "asking");
    memo().SetValue("typed meanwhile");

    clickRealPointer(bar().ok);
    ASSERT_TRUE(asks("保存しますか？"));
    clickRealPointer(bar().cancel);
    ASSERT_TRUE(asks("続けますか？"));
    Keyboard(*form).press(WXK_RETURN);
    EXPECT_TRUE(waitForTitle("answers true false true")) << title();
    EXPECT_FALSE(barShown(bar()));
    EXPECT_EQ(memo().GetValue(), "typed meanwhile");
}

TEST_F(BrowserQuestionsTest, PromptOffersThePagesTextForEditingAndEscCancels) {
    server.serve("/code", {.body = std::string("<title>asking</title><script>") + R"(
        setTimeout(() => {
            const answers = [prompt('コードを入力してください', '12'), prompt('もう一度', 'x')];
            document.title = JSON.stringify(answers);
        }, 0);
        </script>)"});
    loadTyped(server.url("/code"));
    ASSERT_TRUE(asks("コードを入力してください"));
    EXPECT_EQ(std::string(gtk_entry_get_text(GTK_ENTRY(bar().entry))), "12");
    EXPECT_TRUE(gtk_widget_has_focus(bar().entry));

    Keyboard keys(*form);
    keys.press(WXK_END);
    keys.type("34");
    keys.press(WXK_RETURN);
    ASSERT_TRUE(asks("もう一度"));
    keys.press(WXK_ESCAPE);
    EXPECT_TRUE(waitForTitle(R"(["1234",null])")) << title();
}

TEST_F(BrowserQuestionsTest, AWaitingQuestionIsNoHungPageAndLeavingAnswersItCancel) {
    server.serve("/asks", {.body = std::string("<title>asking</title><script>") + reportAnswer + R"(
        setTimeout(() => report(confirm('続けますか？')), 0);
        </script>)"});
    server.serve("/after", {.body = "<title>after</title>"});
    loadTyped(server.url("/asks"));
    ASSERT_TRUE(asks("続けますか？"));
    watchForTermination();
    pumpEvents(3 * PageLoader::answerTimeout);

    loadTyped(server.url("/after"));
    EXPECT_TRUE(waitForTitle("after"));
    ASSERT_EQ(server.requestsFor("/answer").size(), 1u);
    EXPECT_EQ(server.requestsFor("/answer")[0].target, "/answer?false");
    EXPECT_FALSE(terminated) << "the web process of a page waiting for the user was ended";
    EXPECT_FALSE(barShown(bar()));
}

TEST_F(BrowserQuestionsTest, AQuestionAskedWhileALoadWaitsIsNoHungPage) {
    server.serve("/page", {.body = std::string("<title>page</title><script>") + reportAnswer + "</script>"});
    server.serve("/after", {.body = "<title>after</title>"});
    loadTyped(server.url("/page"));
    ASSERT_TRUE(waitForTitle("page"));
    watchForTermination();

    // The question comes up after the load has asked the page for its sign of life, which waits behind it.
    webkit_web_view_evaluate_javascript(view(), "report(confirm('続けますか？'))", -1, nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
    loadTyped(server.url("/after"));
    EXPECT_TRUE(waitForTitle("after"));
    ASSERT_EQ(server.requestsFor("/answer").size(), 1u);
    EXPECT_EQ(server.requestsFor("/answer")[0].target, "/answer?false");
    EXPECT_FALSE(terminated) << "the web process of a page waiting for the user was ended";
}

TEST_F(BrowserQuestionsTest, ClosingTheBarAnswersCancel) {
    server.serve("/asks", {.body = std::string("<title>asking</title><script>") + R"(
        setTimeout(() => { document.title = 'answer ' + confirm('続けますか？'); }, 0);
        </script>)"});
    loadTyped(server.url("/asks"));
    ASSERT_TRUE(asks("続けますか？"));
    // The bar's own close button, the one button that is not among its parts.
    struct Search {
        const PageMessageBar::Widgets& parts;
        GtkWidget* close = nullptr;
    } search{bar()};
    std::function<void(GtkWidget*)> visit = [&](GtkWidget* widget) {
        if (GTK_IS_BUTTON(widget) && gtk_widget_get_visible(widget) && widget != search.parts.ok &&
            widget != search.parts.cancel && widget != search.parts.previous && widget != search.parts.next)
            search.close = widget;
        if (GTK_IS_CONTAINER(widget))
            gtk_container_forall(
                GTK_CONTAINER(widget),
                [](GtkWidget* child, gpointer next) { (*static_cast<decltype(visit)*>(next))(child); },
                &visit);
    };
    visit(bar().bar);
    GtkWidget* close = search.close;
    ASSERT_NE(close, nullptr);
    clickRealPointer(close);
    EXPECT_TRUE(waitForTitle("answer false")) << title();
    EXPECT_FALSE(barShown(bar()));
}

}  // namespace
