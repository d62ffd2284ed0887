#include <gtk/gtk.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/browser/page_menu.h"
#include "tests/gui/browser/browser_test_support.h"
#include "tests/gui/browser/popped_up_menu.h"

namespace {

class BrowserPageMenuTest : public BrowserPaneTest {};

// The labels of the context menu the pane pops up at a point of the page, closed again with Escape.
std::vector<std::string> menuLabelsAt(WebKitWebView* view, wxPoint point) {
    rightClickRealPointer(screenPointOf(GTK_WIDGET(view), point));
    std::vector<GtkWidget*> items;
    waitFor([&] { return !(items = poppedUpMenuItems()).empty(); }, 5s);
    std::vector<std::string> labels;
    for (GtkWidget* item : items)
        if (!GTK_IS_SEPARATOR_MENU_ITEM(item)) labels.push_back(labelIn(item));
    wxUIActionSimulator().Char(WXK_ESCAPE);
    pumpEvents(200ms);
    return labels;
}

bool holdsLatinLetters(const std::string& label) {
    for (const char c : label)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

// Every item speaks Japanese, the engine's as well as the program's own ("Tab" is a key's name), and
// what does nothing here (emoji, input methods, a new window, a download, the inspector) is not offered.
TEST_F(BrowserPageMenuTest, TheEnginesItemsSpeakJapaneseAndOnlyUsefulOnesStay) {
    server.serve("/page", {.body = R"(<!doctype html><meta charset=utf-8><title>ready</title>
        <style>input, a { position: absolute; left: 20px; width: 200px; height: 30px; }</style>
        <input id=field value=abc style="top: 20px"> <a href=/next style="top: 80px">次へ</a>)"});
    loadTyped(server.url("/page"));
    ASSERT_TRUE(waitForTitle("ready"));
    pumpEvents(300ms);
    evaluate("document.getElementById('field').select(); ''");
    const std::vector<std::string> inField = menuLabelsAt(view(), wxPoint(60, 35));
    const std::vector<std::string> onLink = menuLabelsAt(view(), wxPoint(60, 95));
    const std::vector<std::string> onPage = menuLabelsAt(view(), wxPoint(300, 250));
    const auto has = [](const std::vector<std::string>& labels, std::string_view label) {
        return std::find(labels.begin(), labels.end(), label) != labels.end();
    };
    using mirunea::PageMenuItem;
    EXPECT_TRUE(has(inField, mirunea::pageMenuLabel(PageMenuItem::copy)));
    EXPECT_TRUE(has(inField, mirunea::pageMenuLabel(PageMenuItem::paste)));
    EXPECT_TRUE(has(inField, mirunea::pageMenuLabel(PageMenuItem::selectAll)));
    EXPECT_TRUE(has(onLink, mirunea::pageMenuLabel(PageMenuItem::copyLinkAddress)));
    for (const auto* labels : {&inField, &onLink, &onPage}) {
        ASSERT_FALSE(labels->empty());
        for (const std::string& label : *labels) {
            std::string withoutKeyNames = label;
            if (const size_t tab = withoutKeyNames.find("Tab"); tab != std::string::npos)
                withoutKeyNames.erase(tab, 3);
            EXPECT_FALSE(holdsLatinLetters(withoutKeyNames)) << label;
        }
    }
}

}  // namespace
