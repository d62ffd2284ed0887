#include "browser_pane_gtk.h"

#include "browser_engine_gtk.h"
#include "gtk_widgets.h"
#include "mirunea/address_text.h"
#include "mirunea/exceptions.h"

namespace {

// Pages get no camera, microphone, location, notifications or anything else they may ask for.
gboolean denyPermission(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
    webkit_permission_request_deny(request);
    return TRUE;
}

// Pop-ups and target=_blank links open no window.
GtkWidget* openNoWindow(WebKitWebView*, WebKitNavigationAction*, gpointer) {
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

WebKitWebView* createHardenedView(const BrowserEngine& engine) {
    GtkWidget* widget = webkit_web_view_new_with_context(engine.native().context);
    if (widget == nullptr) throw mirunea::Exception("ブラウザ表示を作成できません");
    WebKitWebView* view = WEBKIT_WEB_VIEW(widget);

    // A local page may not read other local files nor reach other sites' data.
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);

    g_signal_connect(view, "permission-request", G_CALLBACK(denyPermission), nullptr);
    g_signal_connect(view, "create", G_CALLBACK(openNoWindow), nullptr);
    g_signal_connect(view, "decide-policy", G_CALLBACK(dropUnshowableResponse), nullptr);
    return view;
}

WebKitURIRequest* requestBypassingCaches(const std::string& address) {
    WebKitURIRequest* request = webkit_uri_request_new(address.c_str());
    // The engine keeps no cache of its own (see BrowserEngine); these tell proxies on the way not to
    // answer from theirs either. Only HTTP requests have headers.
    if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request)) {
        soup_message_headers_replace(headers, "Cache-Control", "no-cache");
        soup_message_headers_replace(headers, "Pragma", "no-cache");
    }
    return request;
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
    Create(parent, wxID_ANY, native_->holder);
}

BrowserPane::~BrowserPane() = default;

void BrowserPane::LoadBypassingCaches(std::string_view typedAddress) {
    if (native_->view == nullptr) {
        WebKitWebView* view = createHardenedView(engine_);
        gtk_box_pack_start(GTK_BOX(native_->holder), GTK_WIDGET(view), TRUE, TRUE, 0);
        gtk_widget_show(GTK_WIDGET(view));
        native_->view = view;
        // From now on the view takes the focus that the pane had.
        const bool hadFocus = gtk_widget_has_focus(native_->holder);
        gtk_widget_set_can_focus(native_->holder, FALSE);
        if (hadFocus) gtk_widget_grab_focus(GTK_WIDGET(view));
    }
    const std::string address = mirunea::addressToLoad(typedAddress);
    WebKitURIRequest* request = requestBypassingCaches(address);
    webkit_web_view_load_request(native_->view, request);
    g_object_unref(request);
    requestedAddress_ = address;
}
