/*
 * Checks confirm and prompt, which hold up the page's script until the user answers in the message
 * bar. The tests answer by click, by key, with the bar's close button or by loading another page.
 * They read the answer from the title, or from a request to the test server when the page is being
 * left. Where a page is left with its question open, they also watch that its web process is not
 * ended.
 */
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "browser/page_loader_gtk.h"
#include "tests/gui/browser/browser_test_support.h"

namespace {

class BrowserQuestionsTest : public BrowserPaneTest {
protected:
    const PageMessageBar::Widgets& bar() { return messageBar(pane()); }
    // The text has to match as well as the button being visible, because the button may still
    // belong to the question before when several follow each other.
    bool asks(const std::string& question) {
        return waitFor([&] { return gtk_widget_get_visible(bar().ok) && shownText(bar()) == question; },
                       pageTimeout);
    }
    // Whether the engine ends the pane's web process from now on.
    void watchForTermination() {
        // The handler keeps the address of a member of this fixture, so it must be gone before the
        // fixture is; TearDown sees to that.
        g_signal_connect(view(), "web-process-terminated",
                         G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer flag) {
                             *static_cast<bool*>(flag) = true;
                         }),
                         &terminated);
    }
    void TearDown() override {
        // Done before the base class cleans up, while the view can still be reached. In tests that
        // never watched, nothing matches and the call does nothing.
        if (form != nullptr && BrowserPane::Native::of(pane()).view != nullptr)
            g_signal_handlers_disconnect_by_data(view(), &terminated);
        BrowserPaneTest::TearDown();
    }
    bool terminated = false;
};

// The contrast ratio (as the web's accessibility guidelines define it) between the lightest and the darkest
// pixel of the entry's text, as the entry draws itself now.
double contrastOfEntryText(GtkWidget* entry) {
    // The entry is drawn into an image in memory, so neither the pointer nor another window can
    // get into the measurement. Only the rectangle of the text layout is examined, cut to the
    // entry's size.
    const int width = gtk_widget_get_allocated_width(entry), height = gtk_widget_get_allocated_height(entry);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cairo = cairo_create(surface);
    gtk_widget_draw(entry, cairo);
    cairo_surface_flush(surface);
    int textX = 0, textY = 0, textWidth = 0, textHeight = 0;
    gtk_entry_get_layout_offsets(GTK_ENTRY(entry), &textX, &textY);
    pango_layout_get_pixel_size(gtk_entry_get_layout(GTK_ENTRY(entry)), &textWidth, &textHeight);
    // Turns an sRGB channel into linear light, from 0 for 0 to 1 for 255, as luminance is a
    // weighted sum of linear values.
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    // Each starts at the opposite end, so the first pixel sets both. If no pixel is examined the
    // result is 0.05 / 1.05, far below the ratio the test asks for.
    double lightest = 0, darkest = 1;
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = std::max(textY, 0); y < std::min(textY + textHeight, height); ++y) {
        for (int x = std::max(textX, 0); x < std::min(textX + textWidth, width); ++x) {
            // RGB24 keeps each pixel in a 32-bit word of the machine's own byte order, with red in
            // bits 16 to 23, so it is read as a word and not byte by byte.
            const auto pixel = *reinterpret_cast<const uint32_t*>(pixels + y * stride + x * 4);
            const double luminance = 0.2126 * linear((pixel >> 16) & 0xff) +
                                     0.7152 * linear((pixel >> 8) & 0xff) + 0.0722 * linear(pixel & 0xff);
            lightest = std::max(lightest, luminance);
            darkest = std::min(darkest, luminance);
        }
    }
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    // Black with white gives 1.05 / 0.05 = 21, and a single colour gives 1.
    return (lightest + 0.05) / (darkest + 0.05);
}

// The page tells the test server what its question was answered, before it goes on.
constexpr const char* reportAnswer = R"(
    function report(answer) {
        const request = new XMLHttpRequest();
        request.open('GET', '/answer?' + answer, false);
        request.send();
    })";

TEST_F(BrowserQuestionsTest, ConfirmWaitsForTheUsersClickOrKey) {
    // The timer lets the page's script end before the first question. Each confirm returns only
    // once answered, so the three come up one after another.
    server.serve("/login", {.body = std::string("<title>asking</title><script>") + R"(
        setTimeout(() => {
            const answers = [confirm('ログインしますか？'), confirm('保存しますか？'), confirm('続けますか？')];
            document.title = 'answers ' + answers.join(' ');
        }, 0);
        </script>)"});
    loadTyped(server.url("/login"));
    ASSERT_TRUE(asks("ログインしますか？"));
    // The page asks, not the program.
    EXPECT_EQ(shownHeading(bar()),
              "127.0.0.1:" + std::to_string(server.port()) + " のページからのメッセージ");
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
    // Return goes to the form's focused widget, so this third answer comes by key where the first
    // two came by click.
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
    // The preset text is selected, to be typed over, and stays readable so.
    int selectionStart = 0, selectionEnd = 0;
    ASSERT_TRUE(gtk_editable_get_selection_bounds(GTK_EDITABLE(bar().entry), &selectionStart, &selectionEnd));
    EXPECT_EQ(selectionEnd - selectionStart, 2);
    // Measured before any key is pressed, while the text still has its selection colours.
    EXPECT_GE(contrastOfEntryText(bar().entry), 3.0);

    Keyboard keys(*form);
    // End drops the selection and puts the cursor behind "12", so the typed "34" makes "1234".
    // Without it the typing would replace the preset text.
    keys.press(WXK_END);
    keys.type("34");
    keys.press(WXK_RETURN);
    ASSERT_TRUE(asks("もう一度"));
    // A cancelled prompt returns null, which JSON keeps apart from an empty string.
    keys.press(WXK_ESCAPE);
    EXPECT_TRUE(waitForTitle(R"(["1234",null])")) << title();
}

TEST_F(BrowserQuestionsTest, AWaitingQuestionIsNoHungPageAndLeavingAnswersItCancel) {
    // The request in report is synchronous, so the script waits until the server has answered. A
    // title set at this point could be lost with the page that is being left.
    server.serve("/asks", {.body = std::string("<title>asking</title><script>") + reportAnswer + R"(
        setTimeout(() => report(confirm('続けますか？')), 0);
        </script>)"});
    server.serve("/after", {.body = "<title>after</title>"});
    loadTyped(server.url("/asks"));
    ASSERT_TRUE(asks("続けますか？"));
    watchForTermination();
    // The question stays open for three times the answer timeout; terminated must still be false
    // at the end.
    pumpEvents(3 * PageLoader::answerTimeout);

    loadTyped(server.url("/after"));
    EXPECT_TRUE(waitForTitle("after"));
    // Exactly one answer, and an ASSERT because the next line takes the first entry of the list.
    ASSERT_EQ(server.requestsFor("/answer").size(), 1u);
    EXPECT_EQ(server.requestsFor("/answer")[0].target, "/answer?false");
    EXPECT_FALSE(terminated) << "the web process of a page waiting for the user was ended";
    EXPECT_FALSE(barShown(bar()));
}

TEST_F(BrowserQuestionsTest, AQuestionAskedWhileALoadWaitsIsNoHungPage) {
    // This page only defines report and asks nothing by itself. The test starts the question later
    // without waiting for a result, since waiting would hold up the very load that is to meet it.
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
    GtkWidget* close = closeButtonOf(bar());
    ASSERT_NE(close, nullptr);
    // Closing counts as an answer: confirm returns false and the script goes on to set the title.
    clickRealPointer(close);
    EXPECT_TRUE(waitForTitle("answer false")) << title();
    EXPECT_FALSE(barShown(bar()));
}

}  // namespace
