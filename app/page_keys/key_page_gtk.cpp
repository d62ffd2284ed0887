#include "page_keys/key_page_gtk.h"

#include <algorithm>
#include <cstring>

#include "browser/page_loader_gtk.h"
#include "shell/guarded_callback.h"
#include "web_engine/hardened_view_gtk.h"

namespace {

// A page out of sight runs unattended: an alert is dismissed, a question answered キャンセル, and leaving
// the page is allowed, so that no dialog holds the features up.
gboolean answerScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer) {
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
        case WEBKIT_SCRIPT_DIALOG_CONFIRM:
            webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
            break;
        case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
            webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
            break;
        default:
            break;
    }
    return TRUE;
}

// A key press and release as the keyboard gives them, handed to the view as GTK hands it key events: the
// engine handles them as it handles the user's, with its own rules for what the key reaches.
void pressKey(WebKitWebView* view, guint keyval, GdkModifierType modifiers = GdkModifierType(0)) {
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(view));
    GdkDisplay* display = gdk_window_get_display(window);
    guint16 keycode = 0;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count) &&
        count > 0)
        keycode = static_cast<guint16>(keys[0].keycode);
    g_free(keys);
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->key.window = GDK_WINDOW(g_object_ref(window));
        event->key.time = GDK_CURRENT_TIME;
        event->key.keyval = keyval;
        event->key.state = modifiers;
        event->key.hardware_keycode = keycode;
        // What the key types, as the keyboard's events carry it; the engine reads it for a character key.
        gunichar character = gdk_keyval_to_unicode(keyval);
        char utf8[7] = {};
        if (character >= 0x20) g_unichar_to_utf8(character, utf8);
        event->key.string = g_strdup(utf8);
        event->key.length = static_cast<gint>(strlen(utf8));
        gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
        gtk_widget_event(GTK_WIDGET(view), event);
        gdk_event_free(event);
    }
}

constexpr const char* whereIsTheFocus =
    "return {focused: miruneaPageKeys.focused(), targetThere: key !== '' && miruneaPageKeys.exists(key)};";

struct FocusQuestion {
    std::function<void(mirunea::KeyPage::FocusAnswer)> answer;
};

void onFocusAnswer(GObject* view, GAsyncResult* result, gpointer question) {
    const std::unique_ptr<FocusQuestion> asked(static_cast<FocusQuestion*>(question));
    GError* error = nullptr;
    JSCValue* value =
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
    const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    if (error != nullptr) g_error_free(error);
    if (cancelled) return;
    mirunea::KeyPage::FocusAnswer answer;
    if (value != nullptr && jsc_value_is_object(value)) {
        answer.focused = elementProperty(value, "focused");
        answer.targetThere = booleanProperty(value, "targetThere");
    }
    if (value != nullptr) g_object_unref(value);
    asked->answer(std::move(answer));
}

struct TimerCall {
    WebViewKeyPage* page;
    mirunea::KeyPage::TimerId id;
    std::function<void()> due;
};

}  // namespace

// What a page out of sight has of its own.
struct WebViewKeyPage::OutOfSight {
    explicit OutOfSight(WebKitWebView* paneView)
        // The pane's view exists, so the engine's context is settled (see contextForNewWebView).
        : view(createHardenedView(webkit_web_view_get_context(paneView))),
          loader(std::make_unique<PageLoader>(view, [] { return false; })),
          window(gtk_offscreen_window_new()) {
        // The pane's own settings object: the same user agent and every setting the pane has.
        webkit_web_view_set_settings(view, webkit_web_view_get_settings(paneView));
        g_signal_connect(view, "script-dialog", G_CALLBACK(guardedAsHandled<answerScriptDialog>), nullptr);
        gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
        gtk_widget_show_all(window);
        gtk_widget_grab_focus(GTK_WIDGET(view));
    }
    ~OutOfSight() {
        loader.reset();
        webkit_web_view_terminate_web_process(view);
        gtk_widget_destroy(window);
    }

    WebKitWebView* view;
    std::unique_ptr<PageLoader> loader;
    GtkWidget* window;
};

WebViewKeyPage::WebViewKeyPage(WebKitWebView* paneView, PageLoader& paneLoader)
    : view_(paneView), loader_(paneLoader) {
    world_ = std::make_unique<PageScriptWorld>(view_, PageScriptWorld::Role::pane,
                                               [this](const mirunea::PageScriptMessage& message) {
                                                   Tell([&](Listener& listener) { listener.Heard(message); });
                                               });
    ListenToView();
}

WebViewKeyPage::WebViewKeyPage(std::unique_ptr<OutOfSight> own, WebKitWebView* sizedLike)
    : own_(std::move(own)), view_(own_->view), loader_(*own_->loader), sizedLike_(sizedLike) {
    world_ = std::make_unique<PageScriptWorld>(view_, PageScriptWorld::Role::counter,
                                               [this](const mirunea::PageScriptMessage& message) {
                                                   Tell([&](Listener& listener) { listener.Heard(message); });
                                               });
    ListenToView();
}

void WebViewKeyPage::ListenToView() {
    recording_ = std::make_unique<PageScriptFlag>(view_, "miruneaRecording");
    playing_ = std::make_unique<PageScriptFlag>(view_, "miruneaPlaying");
    questions_ = g_cancellable_new();
    g_signal_connect(view_, "load-changed", G_CALLBACK(guarded<&WebViewKeyPage::OnLoadChanged>), this);
    g_signal_connect(view_, "notify::uri", G_CALLBACK(guarded<&WebViewKeyPage::OnAddressChanged>), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(guarded<&WebViewKeyPage::OnLoadFailed>), this);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(guarded<&WebViewKeyPage::OnDecidePolicy>), this);
}

WebViewKeyPage::~WebViewKeyPage() {
    g_cancellable_cancel(questions_);
    g_object_unref(questions_);
    for (TimerId timer : timers_) g_source_remove(timer);
    g_signal_handlers_disconnect_by_data(view_, this);
    recording_.reset();
    playing_.reset();
    world_.reset();
}

void WebViewKeyPage::AddListener(Listener& listener) {
    listeners_.push_back(&listener);
}

void WebViewKeyPage::RemoveListener(Listener& listener) {
    std::erase(listeners_, &listener);
}

// A listener may go away on what it is told, taking others with it.
void WebViewKeyPage::Tell(const std::function<void(Listener&)>& what) const {
    const std::vector<Listener*> told = listeners_;
    for (Listener* listener : told)
        if (std::ranges::find(listeners_, listener) != listeners_.end()) what(*listener);
}

void WebViewKeyPage::Load(const std::string& address) {
    // A page lays out, and so orders some of its stops, by the size it is shown at.
    if (sizedLike_ != nullptr)
        gtk_widget_set_size_request(GTK_WIDGET(view_), gtk_widget_get_allocated_width(GTK_WIDGET(sizedLike_)),
                                    gtk_widget_get_allocated_height(GTK_WIDGET(sizedLike_)));
    loader_.Load(address);
}

void WebViewKeyPage::Unload() {
    webkit_web_view_load_uri(view_, "about:blank");
}

std::string WebViewKeyPage::Address() const {
    const char* address = webkit_web_view_get_uri(view_);
    return address != nullptr ? address : "";
}

void WebViewKeyPage::TakeTheKeyboard() {
    gtk_widget_grab_focus(GTK_WIDGET(view_));
    // A Tab that left the page went back round the window, which drops that second round (see
    // passFocusOnAtPageEnds); the view still waits to hand its next key press on to the window instead of
    // the page. A press of Shift, which the page and the recording pass over, takes that turn.
    pressKey(view_, GDK_KEY_Shift_L);
}

void WebViewKeyPage::Press(mirunea::RecordedKey key) {
    using mirunea::RecordedKey;
    switch (key) {
        case RecordedKey::tab:
            return pressKey(view_, GDK_KEY_Tab);
        // As the keyboard gives Shift+Tab.
        case RecordedKey::shiftTab:
            return pressKey(view_, GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK);
        case RecordedKey::space:
            return pressKey(view_, GDK_KEY_space);
        case RecordedKey::altEnter:
            return pressKey(view_, GDK_KEY_Return, GDK_MOD1_MASK);
        case RecordedKey::down:
            return pressKey(view_, GDK_KEY_Down);
    }
}

void WebViewKeyPage::Type(const std::string& text) {
    for (const char character : text)
        pressKey(view_, gdk_unicode_to_keyval(static_cast<unsigned char>(character)));
}

void WebViewKeyPage::AskWhereTheFocusIs(const std::string& targetKey,
                                        std::function<void(FocusAnswer)> answer) {
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&arguments, "{sv}", "key", g_variant_new_string(targetKey.c_str()));
    webkit_web_view_call_async_javascript_function(
        view_, whereIsTheFocus, -1, g_variant_builder_end(&arguments), PageScriptWorld::worldName, nullptr,
        questions_, guarded<onFocusAnswer>, new FocusQuestion{std::move(answer)});
}

void WebViewKeyPage::CancelQuestions() {
    g_cancellable_cancel(questions_);
    g_object_unref(questions_);
    questions_ = g_cancellable_new();
}

void WebViewKeyPage::ShowMarks(const std::vector<mirunea::PageMark>& marks) {
    showMarks(view_, marks);
}

void WebViewKeyPage::WatchForRecording(bool on) {
    recording_->Set(on);
}

void WebViewKeyPage::WatchForPlaying(bool on) {
    playing_->Set(on);
}

std::unique_ptr<mirunea::KeyPage> WebViewKeyPage::NewPageOutOfSight() {
    WebKitWebView* pane = sizedLike_ != nullptr ? sizedLike_ : view_;
    return std::unique_ptr<WebViewKeyPage>(new WebViewKeyPage(std::make_unique<OutOfSight>(pane), pane));
}

mirunea::KeyPage::Clock::time_point WebViewKeyPage::Now() const {
    return Clock::now();
}

mirunea::KeyPage::TimerId WebViewKeyPage::After(std::chrono::milliseconds delay, std::function<void()> due) {
    auto* call = new TimerCall{this, 0, std::move(due)};
    call->id = g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()),
                                  guarded<&WebViewKeyPage::OnTimer>, call,
                                  [](gpointer done) { delete static_cast<TimerCall*>(done); });
    timers_.insert(call->id);
    return call->id;
}

gboolean WebViewKeyPage::OnTimer(gpointer due) {
    auto& call = *static_cast<TimerCall*>(due);
    call.page->timers_.erase(call.id);
    call.due();
    return G_SOURCE_REMOVE;
}

void WebViewKeyPage::CancelTimer(TimerId timer) {
    if (timers_.erase(timer) != 0) g_source_remove(timer);
}

void WebViewKeyPage::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    auto& page = *static_cast<WebViewKeyPage*>(self);
    const LoadEvent told = event == WEBKIT_LOAD_STARTED      ? LoadEvent::started
                           : event == WEBKIT_LOAD_REDIRECTED ? LoadEvent::redirected
                           : event == WEBKIT_LOAD_COMMITTED  ? LoadEvent::committed
                                                             : LoadEvent::finished;
    page.Tell([told](Listener& listener) { listener.LoadChanged(told); });
}

// A load the page or the program stopped, to go on to another, is no failure.
gboolean WebViewKeyPage::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer self) {
    if (!g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED))
        static_cast<WebViewKeyPage*>(self)->Tell(
            [](Listener& listener) { listener.LoadChanged(LoadEvent::failed); });
    return FALSE;
}

void WebViewKeyPage::OnAddressChanged(WebKitWebView*, GParamSpec*, gpointer self) {
    static_cast<WebViewKeyPage*>(self)->Tell([](Listener& listener) { listener.AddressChanged(); });
}

// The engine asks about every frame's navigations, and about each response before it is shown.
gboolean WebViewKeyPage::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                        WebKitPolicyDecisionType type, gpointer self) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        if (webkit_response_policy_decision_is_main_frame_main_resource(response)) {
            const char* method =
                webkit_uri_request_get_http_method(webkit_response_policy_decision_get_request(response));
            static_cast<WebViewKeyPage*>(self)->cameFromAFormSent_ =
                method != nullptr && std::string_view(method) == "POST";
        }
        return FALSE;
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    if (webkit_navigation_action_is_user_gesture(action)) {
        const std::string address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        static_cast<WebViewKeyPage*>(self)->Tell(
            [&](Listener& listener) { listener.UserNavigates(address); });
    }
    return FALSE;
}
