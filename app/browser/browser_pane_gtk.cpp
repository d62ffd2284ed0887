#include "browser/browser_pane_gtk.h"

#include <optional>
#include <string>

#include "browser/browser_engine_gtk.h"
#include "browser/web_process_sandbox.h"
#include "core/browser/address_text.h"
#include "core/browser/new_window_rule.h"
#include "core/errors/exceptions.h"
#include "look/gtk_widgets.h"

namespace {

// Pages get no camera, microphone, location, notifications or anything else they may ask for.
gboolean denyPermission(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
    webkit_permission_request_deny(request);
    return TRUE;
}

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

// A response the pane cannot show would otherwise become a download; it is dropped instead.
gboolean dropUnshowableResponse(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    if (webkit_response_policy_decision_is_mime_type_supported(WEBKIT_RESPONSE_POLICY_DECISION(decision)))
        return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// Printing, file and colour choosers would open dialogs over the program that the page, not the user,
// asked for; a page's timer could reopen them as fast as they are closed.
gboolean refusePrinting(WebKitWebView*, WebKitPrintOperation*, gpointer) {
    return TRUE;
}
gboolean refuseFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer) {
    webkit_file_chooser_request_cancel(request);
    return TRUE;
}
gboolean refuseColorChooser(WebKitWebView*, WebKitColorChooserRequest* request, gpointer) {
    webkit_color_chooser_request_cancel(request);
    return TRUE;
}

// Script dialogs go to the bar below the page; shown the engine's way they would take the whole window's
// input. An alert is kept there and dismissed at once, so the page goes on; leaving the page is always
// allowed. A confirm or prompt waits for the user's answer in the bar, and the page's script with it.
gboolean handleScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer nativePane) {
    PageMessageBar& bar = static_cast<BrowserPane::Native*>(nativePane)->messageBar;
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    const char* message = webkit_script_dialog_get_message(dialog);
    switch (type) {
        case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
            webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
            return TRUE;
        case WEBKIT_SCRIPT_DIALOG_ALERT:
            bar.Add(message);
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
    bar.Ask(message, entryText, [dialog, prompt](std::optional<std::string> accepted) {
        if (!prompt)
            webkit_script_dialog_confirm_set_confirmed(dialog, accepted.has_value());
        else if (accepted)
            webkit_script_dialog_prompt_set_text(dialog, accepted->c_str());
        webkit_script_dialog_close(dialog);
        webkit_script_dialog_unref(dialog);
    });
    return TRUE;
}

// The bar speaks of the page shown; another page's start takes the old page's messages away.
void clearMessagesOfLeftPage(WebKitWebView*, WebKitLoadEvent event, gpointer nativePane) {
    if (event == WEBKIT_LOAD_STARTED) static_cast<BrowserPane::Native*>(nativePane)->messageBar.PageStarted();
}

// Turns off one of the engine's web features, named by its identifier.
void disableFeature(WebKitSettings* settings, const char* identifier) {
    WebKitFeatureList* features = webkit_settings_get_all_features();
    for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
        WebKitFeature* feature = webkit_feature_list_get(features, i);
        if (g_strcmp0(webkit_feature_get_identifier(feature), identifier) == 0)
            webkit_settings_set_feature_enabled(settings, feature, FALSE);
    }
    webkit_feature_list_unref(features);
}

WebKitWebView* createHardenedView(const BrowserEngine& engine, BrowserPane::Native& pane) {
    GtkWidget* widget = webkit_web_view_new_with_context(contextForNewWebView(engine.native()));
    if (widget == nullptr) throw mirunea::Exception("ブラウザ表示を作成できません");
    WebKitWebView* view = WEBKIT_WEB_VIEW(widget);

    // A local page may not read other local files nor reach other sites' data.
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
    // The engine would refuse a window a script opens by itself without a word; asked about every one,
    // the pane can tell the user (see openInPaneInstead), and it opens none.
    webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
    // The page area is part of a fixed layout; a page may not take the screen.
    webkit_settings_set_enable_fullscreen(settings, FALSE);
    // Older Japanese sites, the kind our users write scripts for, often send Shift_JIS without naming
    // it; read as Latin-1, the engine's default, their text would be unreadable.
    webkit_settings_set_default_charset(settings, "Shift_JIS");
    // A service worker could answer the next load from its own cache, and no request would reach the
    // server.
    disableFeature(settings, "ServiceWorkers");

    g_signal_connect(view, "permission-request", G_CALLBACK(denyPermission), nullptr);
    g_signal_connect(view, "create", G_CALLBACK(openInPaneInstead), &pane);
    g_signal_connect(view, "decide-policy", G_CALLBACK(dropUnshowableResponse), nullptr);
    g_signal_connect(view, "print", G_CALLBACK(refusePrinting), nullptr);
    g_signal_connect(view, "run-file-chooser", G_CALLBACK(refuseFileChooser), nullptr);
    g_signal_connect(view, "run-color-chooser", G_CALLBACK(refuseColorChooser), nullptr);
    g_signal_connect(view, "script-dialog", G_CALLBACK(handleScriptDialog), &pane);
    g_signal_connect(view, "load-changed", G_CALLBACK(clearMessagesOfLeftPage), &pane);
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
    native_->messageBar.Clear();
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
        WebKitWebView* view = createHardenedView(engine_, *native_);
        gtk_box_pack_start(GTK_BOX(native_->holder), GTK_WIDGET(view), TRUE, TRUE, 0);
        gtk_widget_show(GTK_WIDGET(view));
        native_->view = view;
        native_->failurePages = std::make_unique<LoadFailurePages>(view);
        native_->loader = std::make_unique<PageLoader>(
            view, [bar = &native_->messageBar] { return bar->CancelQuestion(); });
        // From now on the view takes the focus that the pane had.
        const bool hadFocus = gtk_widget_has_focus(native_->holder);
        gtk_widget_set_can_focus(native_->holder, FALSE);
        if (hadFocus) gtk_widget_grab_focus(GTK_WIDGET(view));
    }
    // The page is left: a question it waits on is answered キャンセル, and what the bar said of it goes.
    native_->messageBar.Clear();
    requestedAddress_ = mirunea::addressToLoad(typedAddress);
    native_->loader->Load(requestedAddress_);
}
