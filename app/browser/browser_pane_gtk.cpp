#include "browser/browser_pane_gtk.h"

#include <optional>
#include <string>

#include "browser/page_menu_gtk.h"
#include "core/browser/address_text.h"
#include "core/browser/new_window_rule.h"
#include "core/browser/page_dialog_heading.h"
#include "look/gtk_widgets.h"
#include "shell/guarded_callback.h"
#include "web_engine/browser_engine_gtk.h"
#include "web_engine/hardened_view_gtk.h"
#include "web_engine/web_process_sandbox.h"

namespace {

// No page ever gets a second window. What the user clicked to open in one (a target=_blank link, a
// script the click ran) is shown in the pane instead; a window a script opens by itself is refused.
GtkWidget* openInPaneInstead(WebKitWebView*, WebKitNavigationAction* action, gpointer nativePane) {
    auto& pane = *static_cast<BrowserPane::Native*>(nativePane);
    const char* address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const mirunea::NewWindowOutcome outcome = mirunea::newWindowOutcome(
        webkit_navigation_action_is_user_gesture(action), address != nullptr ? address : "");
    if (outcome.loadInPane) {
        pane.messageBar.AddForNextPage(outcome.note);
        pane.loader->Load(address);
    } else {
        pane.messageBar.Add(outcome.note);
    }
    return nullptr;
}

// Script dialogs go to the bar below the page; shown the engine's way they would take the whole window's
// input. An alert is kept there and dismissed at once, so the page goes on; leaving the page is always
// allowed. A confirm or prompt waits for the user's answer in the bar, and the page's script with it.
gboolean handleScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer nativePane) {
    PageMessageBar& bar = static_cast<BrowserPane::Native*>(nativePane)->messageBar;
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    const char* message = webkit_script_dialog_get_message(dialog);
    const char* pageAddress = webkit_web_view_get_uri(view);
    std::string heading = mirunea::pageDialogHeading(pageAddress != nullptr ? pageAddress : "");
    switch (type) {
        case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
            webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
            return TRUE;
        case WEBKIT_SCRIPT_DIALOG_ALERT:
            bar.Add(message, std::move(heading));
            return TRUE;
        default:
            break;
    }
    const bool prompt = type == WEBKIT_SCRIPT_DIALOG_PROMPT;
    std::optional<std::string> entryText;
    if (prompt) {
        const char* defaultText = webkit_script_dialog_prompt_get_default_text(dialog);
        entryText = defaultText != nullptr ? defaultText : "";
    }
    // Kept until the answer; closing it lets the page's script go on with that answer.
    webkit_script_dialog_ref(dialog);
    bar.Ask(
        message, entryText,
        [dialog, prompt](std::optional<std::string> accepted) {
            if (!prompt)
                webkit_script_dialog_confirm_set_confirmed(dialog, accepted.has_value());
            else if (accepted)
                webkit_script_dialog_prompt_set_text(dialog, accepted->c_str());
            webkit_script_dialog_close(dialog);
            webkit_script_dialog_unref(dialog);
        },
        std::move(heading));
    return TRUE;
}

// The bar speaks of the page shown; another page's start takes the old page's messages away.
void clearMessagesOfLeftPage(WebKitWebView*, WebKitLoadEvent event, gpointer nativePane) {
    if (event == WEBKIT_LOAD_STARTED) static_cast<BrowserPane::Native*>(nativePane)->messageBar.PageStarted();
}

WebKitWebView* createPaneView(const BrowserEngine& engine, BrowserPane::Native& pane) {
    WebKitWebView* view = createHardenedView(contextForNewWebView(BrowserEngine::Native::of(engine)));
    g_signal_connect(view, "create", G_CALLBACK(guarded<openInPaneInstead>), &pane);
    g_signal_connect(view, "script-dialog", G_CALLBACK(guardedAsHandled<handleScriptDialog>), &pane);
    g_signal_connect(view, "load-changed", G_CALLBACK(guarded<clearMessagesOfLeftPage>), &pane);
    speakJapaneseInPageMenus(view);
    return view;
}

// Until the first page the pane looks like the engine's empty page, not like the window behind it.
void paintAsBlankPage(GtkWidget* holder) {
    addWidgetStyle(holder, "box { background-color: white; }");
}

}  // namespace

BrowserPane::BrowserPane(wxWindow* parent, const BrowserEngine& engine)
    : engine_(engine), native_(std::make_unique<Native>()) {
    native_->holder = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    paintAsBlankPage(native_->holder);
    gtk_box_pack_end(GTK_BOX(native_->holder), native_->messageBar.widget(), FALSE, FALSE, 0);
    Create(parent, wxID_ANY, native_->holder);
}

// A web process kept busy by its page would not notice the program's end for seconds; it is ended with
// the pane.
BrowserPane::~BrowserPane() {
    native_->loadingNotice.reset();
    native_->messageBar.Clear();
    native_->pageKeysMenu.reset();
    native_->loader.reset();
    native_->failurePages.reset();
    if (native_->view != nullptr) {
        g_signal_handlers_disconnect_by_data(native_->view, native_.get());
        webkit_web_view_terminate_web_process(native_->view);
    }
    removeSandboxRecordsOfThisProgram();
}

void BrowserPane::LoadBypassingCaches(std::string_view typedAddress) {
    if (native_->view == nullptr) {
        WebKitWebView* view = createPaneView(engine_, *native_);
        gtk_box_pack_start(GTK_BOX(native_->holder), GTK_WIDGET(view), TRUE, TRUE, 0);
        gtk_widget_show(GTK_WIDGET(view));
        native_->view = view;
        native_->failurePages =
            std::make_unique<LoadFailurePages>(view, *BrowserEngine::Native::of(engine_).memoryWatch);
        native_->loadingNotice = std::make_unique<PageLoadingNotice>(view, native_->messageBar);
        native_->loader = std::make_unique<PageLoader>(
            view, [bar = &native_->messageBar] { return bar->CancelQuestion(); });
        if (pageKeysScript_)
            native_->pageKeysMenu =
                std::make_unique<PageKeysMenu>(view, *native_->loader, native_->messageBar, *pageKeysScript_);
        // From now on the view takes the focus that the pane had.
        const bool hadFocus = gtk_widget_has_focus(native_->holder);
        gtk_widget_set_can_focus(native_->holder, FALSE);
        if (hadFocus) gtk_widget_grab_focus(GTK_WIDGET(view));
    }
    if (native_->pageKeysMenu) native_->pageKeysMenu->AddressLoading();
    // The page is left: a question it waits on is answered キャンセル, and what the bar said of it goes.
    native_->messageBar.Clear();
    requestedAddress_ = mirunea::addressToLoad(typedAddress);
    native_->loader->Load(requestedAddress_);
}

void BrowserPane::PaletteLineComing() {
    if (native_->pageKeysMenu) native_->pageKeysMenu->PaletteLineComing();
}

void BrowserPane::OfferPageKeys(ScriptAccess script) {
    pageKeysScript_ = std::move(script);
}
