#include "web_engine/hardened_view_gtk.h"

#include "core/errors/exceptions.h"
#include "shell/guarded_callback.h"

namespace {

// Pages get no camera, microphone, location, notifications or anything else they may ask for.
gboolean denyPermission(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
    webkit_permission_request_deny(request);
    return TRUE;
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

}  // namespace

WebKitWebView* createHardenedView(WebKitWebContext* context) {
    GtkWidget* widget = webkit_web_view_new_with_context(context);
    if (widget == nullptr) throw mirunea::Exception("ブラウザ表示を作成できません");
    WebKitWebView* view = WEBKIT_WEB_VIEW(widget);

    // A local page may not read other local files nor reach other sites' data.
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
    // The engine would refuse a window a script opens by itself without a word; asked about every one,
    // the view's owner can tell the user. No view opens a window (see "create").
    webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
    // The page area is part of a fixed layout; a page may not take the screen.
    webkit_settings_set_enable_fullscreen(settings, FALSE);
    // Older Japanese sites, the kind our users write scripts for, often send Shift_JIS without naming
    // it; read as Latin-1, the engine's default, their text would be unreadable.
    webkit_settings_set_default_charset(settings, "Shift_JIS");
    // A service worker could answer the next load from its own cache, and no request would reach the
    // server.
    disableFeature(settings, "ServiceWorkers");

    g_signal_connect(view, "permission-request", G_CALLBACK(guarded<denyPermission>), nullptr);
    g_signal_connect(view, "decide-policy", G_CALLBACK(guarded<dropUnshowableResponse>), nullptr);
    g_signal_connect(view, "print", G_CALLBACK(guardedAsHandled<refusePrinting>), nullptr);
    g_signal_connect(view, "run-file-chooser", G_CALLBACK(guardedAsHandled<refuseFileChooser>), nullptr);
    g_signal_connect(view, "run-color-chooser", G_CALLBACK(guardedAsHandled<refuseColorChooser>), nullptr);
    return view;
}
