#include <gtk/gtk.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "core/script/palette.h"
#include "look/gtk_widgets.h"
#include "tests/gui/browser/browser_test_support.h"

namespace {

// Words of ASCII letters that a Japanese user meets as they are: the script's own vocabulary on the
// palette (Tai-Open, AltEnter, …), the version label's "ver", OK, and the names of keys.
std::set<std::string> wordsKeptAsTheyAre() {
    std::set<std::string> words = {"ver", "OK", "Esc"};
    for (const auto& command : mirunea::paletteCommands) {
        std::string word;
        for (const char c : std::string(command.caption) + " ") {
            if (std::isalpha(static_cast<unsigned char>(c)) != 0) {
                word += c;
            } else if (!word.empty()) {
                words.insert(word);
                word.clear();
            }
        }
    }
    return words;
}

// The words of two or more ASCII letters in the text that are not kept as they are. A single letter is
// an access key, as in "ファイル(F)".
std::vector<std::string> englishWordsIn(const std::string& text) {
    static const std::set<std::string> kept = wordsKeptAsTheyAre();
    std::vector<std::string> found;
    std::string word;
    for (const char c : text + " ") {
        if (std::isalpha(static_cast<unsigned char>(c)) != 0) {
            word += c;
            continue;
        }
        if (word.size() >= 2 && kept.count(word) == 0) found.push_back(word);
        word.clear();
    }
    return found;
}

// Every text the user can see in the widget and below it: labels (buttons' and menu items' captions are
// labels too), tooltips and the items of the menus that hang from menu items. What the user typed or the
// page shows is not the program's text.
void collectShownTexts(GtkWidget* widget, std::vector<std::string>& texts) {
    if (!gtk_widget_get_visible(widget) || GTK_IS_ENTRY(widget) || GTK_IS_TEXT_VIEW(widget) ||
        WEBKIT_IS_WEB_VIEW(widget))
        return;
    if (GTK_IS_LABEL(widget)) texts.emplace_back(gtk_label_get_text(GTK_LABEL(widget)));
    if (gchar* tooltip = gtk_widget_get_tooltip_text(widget)) {
        texts.emplace_back(tooltip);
        g_free(tooltip);
    }
    if (GTK_IS_MENU_ITEM(widget)) {
        if (GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(widget)))
            gtk_container_foreach(
                GTK_CONTAINER(submenu),
                [](GtkWidget* item, gpointer found) {
                    collectShownTexts(item, *static_cast<std::vector<std::string>*>(found));
                },
                &texts);
    }
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer found) {
                collectShownTexts(child, *static_cast<std::vector<std::string>*>(found));
            },
            &texts);
}

// The edit box's own context menu, opened as the Menu key opens it, then closed.
std::vector<std::string> contextMenuTexts(GtkWidget* editBox) {
    gtk_widget_grab_focus(editBox);
    gboolean handled = FALSE;
    g_signal_emit_by_name(editBox, "popup-menu", &handled);
    pumpEvents(200ms);
    std::vector<std::string> texts;
    for (GList* menu = gtk_menu_get_for_attach_widget(editBox); menu != nullptr; menu = menu->next) {
        collectShownTexts(GTK_WIDGET(menu->data), texts);
        gtk_menu_popdown(GTK_MENU(menu->data));
    }
    pumpEvents(100ms);
    return texts;
}

class JapaneseTextsTest : public BrowserPaneTest {
protected:
    void SetUp() override {
        if (!japaneseLocale()) GTEST_SKIP() << "the program speaks Japanese to Japanese users only";
        BrowserPaneTest::SetUp();
    }

    void expectNoEnglish(const std::vector<std::string>& texts, const char* where) {
        ASSERT_FALSE(texts.empty()) << where;
        for (const std::string& text : texts)
            EXPECT_TRUE(englishWordsIn(text).empty()) << where << ": \"" << text << "\"";
    }
    std::vector<std::string> windowTexts() {
        std::vector<std::string> texts;
        collectShownTexts(form->GetHandle(), texts);
        return texts;
    }
};

TEST_F(JapaneseTextsTest, TheWindowItsMenusAndTheEditBoxesMenusSpeakJapanese) {
    expectNoEnglish(windowTexts(), "the main window");
    expectNoEnglish(contextMenuTexts(focusWidgetOf(memo())), "the script editor's menu");
    expectNoEnglish(contextMenuTexts(address().GetHandle()), "the address box's menu");
}

TEST_F(JapaneseTextsTest, TheBarSpeaksJapaneseWhileAPageLoadsAndWhileItAsks) {
    server.serve("/slow", {.body = "<title>slow</title>", .delay = 60s});
    server.serve("/asks", {.body = R"(<title>asking</title><script>
        setTimeout(() => { alert('保存しました。'); alert('二つ目'); prompt('名前を入力してください', ''); }, 0);
        </script>)"});
    const PageMessageBar::Widgets& bar = messageBar(pane());
    loadTyped(server.url("/slow"));
    ASSERT_TRUE(waitFor([&] { return gtk_widget_get_visible(bar.loading); }, pageTimeout));
    expectNoEnglish(windowTexts(), "the bar of a slow load");

    loadTyped(server.url("/asks"));
    ASSERT_TRUE(waitFor([&] { return gtk_widget_get_visible(bar.entry); }, pageTimeout));
    expectNoEnglish(windowTexts(), "the bar with a question");

    Keyboard(*form).press(WXK_ESCAPE);
    ASSERT_TRUE(waitFor([&] { return gtk_widget_get_visible(bar.previous); }));
    expectNoEnglish(windowTexts(), "the bar with the page's messages");
}

}  // namespace
