#include "tests/gui/browser/browser_test_support.h"

namespace {

class BrowserFocusTest : public BrowserPaneTest {
protected:
    // The engine's view is not a control of the toolkit's own, so the focus is looked up natively.
    bool focusInPane() {
        return waitFor(
            [this] {
                GtkWidget* focused = gtk_window_get_focus(GTK_WINDOW(form->GetHandle()));
                GtkWidget* holder = BrowserPane::Native::of(pane()).holder;
                return focused != nullptr && (focused == holder || gtk_widget_is_ancestor(focused, holder));
            },
            2s);
    }
};

// With a page, Tab walks through the page's own links before the focus moves on in the window.
TEST_F(BrowserFocusTest, TabGoesThroughThePageAndOnInTheWindowsOrder) {
    server.serve("/links",
                 {.body = "<title>Links</title><a id=first href=#a>a</a> <a id=second href=#b>b</a>"});
    loadTyped(server.url("/links"));
    ASSERT_TRUE(waitForTitle("Links"));

    Keyboard keys(*form);
    findControl(*form, "Button16").SetFocus();
    ASSERT_TRUE(focusReaches("Button16"));
    keys.press(WXK_TAB);
    EXPECT_TRUE(focusInPane()) << focusedName();
    for (const char* link : {"first", "second"}) {
        keys.press(WXK_TAB);
        EXPECT_TRUE(waitFor([&] { return evaluate("document.activeElement.id") == link; }, pageTimeout))
            << link;
    }
    keys.press(WXK_TAB);
    EXPECT_TRUE(waitFor([] { return focusedName() == "Memo1"; }, pageTimeout)) << focusedName();

    keys.press(WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(focusInPane()) << focusedName();
}

}  // namespace
