#pragma once

#include <webkit2/webkit2.h>

#include <optional>

#include "browser/browser_pane.h"
#include "core/page_keys/key_recorder.h"
#include "core/page_keys/script_player.h"
#include "core/page_keys/tab_counter.h"
#include "page_keys/key_page_gtk.h"

class PageLoader;
class PageMessageBar;

// The key features as the user meets them in the page's context menu: the first item counts the Tab
// presses to the element the menu was opened on, appends the line, tells the result in the bar and
// numbers the stops on the page; the second starts and ends record mode (see mirunea::KeyRecorder); the
// third plays the script in the page (see mirunea::ScriptPlayer). A page that cancels the context menu
// still gets the items, in a menu of the program's own.
class PageKeysMenu : private mirunea::KeyPage::Listener {
public:
    // Made with the pane's view and loader, before its first load.
    PageKeysMenu(WebKitWebView* paneView, PageLoader& paneLoader, PageMessageBar& bar,
                 BrowserPane::ScriptAccess script);
    ~PageKeysMenu();
    PageKeysMenu(const PageKeysMenu&) = delete;
    PageKeysMenu& operator=(const PageKeysMenu&) = delete;

    static constexpr const char* itemLabel = "ここまでの Tab 数を追加";

    // The user loads another address: a recording or a play ends.
    void AddressLoading();
    // The palette is about to append a line: during a recording, what the user did in the page goes first
    // and the keys go back to the page, so that the next key is the page's and is recorded.
    void PaletteLineComing();

private:
    void LoadChanged(mirunea::KeyPage::LoadEvent event) override;
    void Heard(const mirunea::PageScriptMessage& message) override;

    static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                                  gpointer self);
    static void OnItemChosen(GSimpleAction*, GVariant*, gpointer self);
    static void OnOwnItemChosen(GtkMenuItem*, gpointer self);
    static void OnRecordItemChosen(GSimpleAction*, GVariant*, gpointer self);
    static void OnOwnRecordItemChosen(GtkMenuItem*, gpointer self);
    static void OnPlayItemChosen(GSimpleAction*, GVariant*, gpointer self);
    static void OnOwnPlayItemChosen(GtkMenuItem*, gpointer self);
    void StartOrStopRecording();
    void Play();
    static gboolean OnInput(GtkWidget*, GdkEvent* event, gpointer self);
    void PopUpOwnMenu();
    void CountToMenuTarget();
    void TellCount(const mirunea::ReportedElement& target, mirunea::TabCounter::Result result);

    WebKitWebView* view_;
    PageMessageBar& bar_;
    BrowserPane::ScriptAccess script_;
    WebViewKeyPage page_;
    mirunea::TabCounter counter_;
    mirunea::KeyRecorder recorder_;
    mirunea::ScriptPlayer player_;
    // The bar's question is the play's, whether to go on.
    bool askingToGoOn_ = false;
    GSimpleAction* action_;
    GSimpleAction* recordAction_;
    GSimpleAction* playAction_;
    GtkWidget* ownMenu_ = nullptr;
    GtkWidget* ownRecordItem_ = nullptr;
    // The latest click or key press on the page: the one that opened the page's context menu, which our own
    // menu needs to take the pointer and keyboard as a menu of the engine's would.
    GdkEvent* latestInput_ = nullptr;
    // What the page's latest context-menu event was for, until a menu takes it; then the menu's.
    std::optional<mirunea::PageScriptMessage> latestTarget_;
    std::optional<mirunea::PageScriptMessage> menuTarget_;
};
