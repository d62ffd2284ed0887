#include "page_keys/tab_counter_gtk.h"

#include "browser/page_loader_gtk.h"
#include "shell/guarded_callback.h"
#include "web_engine/hardened_view_gtk.h"

namespace {

// The counter's page runs unattended: an alert is dismissed, a question answered キャンセル, and
// leaving the page is allowed, so that no dialog holds the count.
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

// A Tab key press and release as the keyboard gives them, handed to the view as GTK hands it key
// events: the engine handles them as it handles the user's, with its own rules for what Tab reaches.
void pressTab(WebKitWebView* view) {
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(view));
    GdkDisplay* display = gdk_window_get_display(window);
    guint16 keycode = 0;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), GDK_KEY_Tab, &keys, &count) &&
        count > 0)
        keycode = static_cast<guint16>(keys[0].keycode);
    g_free(keys);
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->key.window = GDK_WINDOW(g_object_ref(window));
        event->key.time = GDK_CURRENT_TIME;
        event->key.keyval = GDK_KEY_Tab;
        event->key.hardware_keycode = keycode;
        gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
        gtk_widget_event(GTK_WIDGET(view), event);
        gdk_event_free(event);
    }
}

// Where the focus is and whether the target is on the page, asked of the counter's script. Sent after
// the engine has handled a press, it also comes back after every focus change that press caused.
constexpr const char* whereIsTheFocus =
    "return {focused: miruneaPageKeys.focused(), targetThere: miruneaPageKeys.exists(key)};";

// Long enough for any page to handle a key press; a frame whose scripts are off never reports one.
constexpr guint tabDownWaitMs = 1000;
constexpr guint settleTickMs = 50;

}  // namespace

TabCounter::TabCounter(WebKitWebView* paneView) : paneView_(paneView) {}

TabCounter::~TabCounter() {
    Cancel();
    if (view_ != nullptr) {
        world_.reset();
        loader_.reset();
        g_signal_handlers_disconnect_by_data(view_, this);
        webkit_web_view_terminate_web_process(view_);
        gtk_widget_destroy(window_);
    }
}

void TabCounter::CreateView() {
    // The pane's view exists, so the engine's context is settled (see contextForNewWebView).
    view_ = createHardenedView(webkit_web_view_get_context(paneView_));
    // The pane's own settings object: the same user agent and every setting the pane has.
    webkit_web_view_set_settings(view_, webkit_web_view_get_settings(paneView_));
    g_signal_connect(view_, "script-dialog", G_CALLBACK(guardedAsHandled<answerScriptDialog>), nullptr);
    g_signal_connect(view_, "load-changed", G_CALLBACK(guarded<&TabCounter::OnLoadChanged>), this);
    world_ =
        std::make_unique<PageScriptWorld>(view_, PageScriptWorld::Role::counter,
                                          [this](const PageScriptMessage& message) { OnMessage(message); });
    loader_ = std::make_unique<PageLoader>(view_, [] { return false; });
    window_ = gtk_offscreen_window_new();
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    gtk_widget_show_all(window_);
    gtk_widget_grab_focus(GTK_WIDGET(view_));
}

void TabCounter::Count(const std::string& address, const std::string& targetKey, Done done) {
    Cancel();
    if (view_ == nullptr) CreateView();
    // A page lays out, and so orders some of its stops, by the size it is shown at.
    gtk_widget_set_size_request(GTK_WIDGET(view_), gtk_widget_get_allocated_width(GTK_WIDGET(paneView_)),
                                gtk_widget_get_allocated_height(GTK_WIDGET(paneView_)));
    address_ = address;
    targetKey_ = targetKey;
    done_ = std::move(done);
    round_ = 1;
    firstRoundPresses_.reset();
    StartRound();
}

void TabCounter::Cancel() {
    StopTimers();
    stage_ = Stage::idle;
    done_ = nullptr;
    // The page's timers and requests stop with it.
    if (view_ != nullptr && webkit_web_view_get_uri(view_) != nullptr)
        webkit_web_view_load_uri(view_, "about:blank");
}

void TabCounter::StopTimers() {
    if (settleTimer_ != 0) g_source_remove(settleTimer_);
    if (tabDownTimer_ != 0) g_source_remove(tabDownTimer_);
    settleTimer_ = tabDownTimer_ = 0;
    waitingForTabDown_ = false;
    if (focusQuestion_ != nullptr) {
        g_cancellable_cancel(focusQuestion_);
        g_object_unref(focusQuestion_);
        focusQuestion_ = nullptr;
    }
}

void TabCounter::StartRound() {
    StopTimers();
    outcome_ = {};
    trail_.clear();
    focusedThisPress_.clear();
    focusAtLoad_.reset();
    presses_ = 0;
    stage_ = Stage::loading;
    loader_->Load(address_);
}

void TabCounter::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    auto& counter = *static_cast<TabCounter*>(self);
    if (event == WEBKIT_LOAD_STARTED && counter.stage_ == Stage::settling) {
        // The page went on to another (a refresh, a script's redirect): that one is counted.
        counter.StopTimers();
        counter.focusAtLoad_.reset();
        counter.stage_ = Stage::loading;
    } else if (event == WEBKIT_LOAD_FINISHED && counter.stage_ == Stage::loading) {
        counter.stage_ = Stage::settling;
        counter.loadFinishedAt_ = counter.lastChangeAt_ = Clock::now();
        counter.settleTimer_ = g_timeout_add(settleTickMs, guarded<&TabCounter::OnSettleTick>, self);
    }
}

void TabCounter::OnMessage(const PageScriptMessage& message) {
    using Kind = PageScriptMessage::Kind;
    if (stage_ == Stage::loading || stage_ == Stage::settling) {
        if (message.kind == Kind::changed || message.kind == Kind::focus) lastChangeAt_ = Clock::now();
        if (message.kind == Kind::focus) focusAtLoad_ = message.element;
    } else if (stage_ == Stage::pressing || stage_ == Stage::atStart) {
        if (message.kind == Kind::focus && message.element) focusedThisPress_.push_back(*message.element);
        if (message.kind == Kind::tabDown && waitingForTabDown_) {
            g_source_remove(tabDownTimer_);
            tabDownTimer_ = 0;
            waitingForTabDown_ = false;
            AskWhereTheFocusIs();
        }
    }
}

gboolean TabCounter::OnSettleTick(gpointer self) {
    auto& counter = *static_cast<TabCounter*>(self);
    const Clock::time_point now = Clock::now();
    const bool quiet = now - counter.lastChangeAt_ >= quietFor;
    const bool lateEnough = counter.round_ == 1 || now - counter.loadFinishedAt_ >= laterCountAfter;
    const bool waitedEnough = now - counter.loadFinishedAt_ >= quietAtMost;
    if (!(quiet && lateEnough) && !waitedEnough) return G_SOURCE_CONTINUE;
    counter.settleTimer_ = 0;
    counter.outcome_.pageNeverQuiet = !quiet;
    counter.StartPressing();
    return G_SOURCE_REMOVE;
}

void TabCounter::StartPressing() {
    stage_ = Stage::atStart;
    // The first answer tells where the page itself has put the focus, and whether the target is there.
    focusedThisPress_.clear();
    AskWhereTheFocusIs();
}

void TabCounter::PressTab() {
    focusedThisPress_.clear();
    waitingForTabDown_ = true;
    pressTab(view_);
    tabDownTimer_ = g_timeout_add(tabDownWaitMs, guarded<&TabCounter::OnNoTabDown>, this);
}

gboolean TabCounter::OnNoTabDown(gpointer self) {
    auto& counter = *static_cast<TabCounter*>(self);
    counter.tabDownTimer_ = 0;
    counter.waitingForTabDown_ = false;
    counter.AskWhereTheFocusIs();
    return G_SOURCE_REMOVE;
}

void TabCounter::AskWhereTheFocusIs() {
    focusQuestion_ = g_cancellable_new();
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&arguments, "{sv}", "key", g_variant_new_string(targetKey_.c_str()));
    webkit_web_view_call_async_javascript_function(
        view_, whereIsTheFocus, -1, g_variant_builder_end(&arguments), PageScriptWorld::worldName, nullptr,
        focusQuestion_, guarded<&TabCounter::OnFocusAnswer>, this);
}

void TabCounter::OnFocusAnswer(GObject* view, GAsyncResult* result, gpointer self) {
    GError* error = nullptr;
    JSCValue* answer =
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
    const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    if (error != nullptr) g_error_free(error);
    if (cancelled) return;
    auto& counter = *static_cast<TabCounter*>(self);
    g_clear_object(&counter.focusQuestion_);

    std::optional<ReportedElement> focused;
    bool targetThere = false;
    if (answer != nullptr && jsc_value_is_object(answer)) {
        focused = elementProperty(answer, "focused");
        targetThere = booleanProperty(answer, "targetThere");
    }
    if (answer != nullptr) g_object_unref(answer);

    if (counter.stage_ == Stage::atStart) {
        counter.stage_ = Stage::pressing;
        if (!targetThere) return counter.EndRound(mirunea::TabCountEnd::notInFreshLoad);
        counter.focusOnElement_ = focused.has_value();
        if (focused) {
            // Within a frame the page names the frame; what the frame itself reported is more exact.
            const ReportedElement& start = counter.focusAtLoad_ ? *counter.focusAtLoad_ : *focused;
            counter.outcome_.focusAtLoad = start.element;
            if (start.key == counter.targetKey_) return counter.EndRound(mirunea::TabCountEnd::reached);
        }
        return counter.PressTab();
    }
    counter.JudgePress(focused.has_value());
}

void TabCounter::JudgePress(bool elementHasFocus) {
    ++presses_;
    // Only a focus that was on an element can leave the page; one on none that stays there did not move.
    const bool leftPage = focusOnElement_ && !elementHasFocus;
    focusOnElement_ = elementHasFocus;
    if (focusedThisPress_.empty())
        return EndRound(leftPage ? mirunea::TabCountEnd::leftPage : mirunea::TabCountEnd::focusStuck);
    // A page may pass the focus on from where Tab put it; where it ends is what the next press starts from.
    const ReportedElement& reached = focusedThisPress_.back();
    trail_.push_back(reached.key);
    if (reached.key == targetKey_) return EndRound(mirunea::TabCountEnd::reached);
    if (presses_ >= mirunea::maxTabPresses) return EndRound(mirunea::TabCountEnd::tooManyPresses);
    PressTab();
}

void TabCounter::EndRound(mirunea::TabCountEnd end) {
    StopTimers();
    outcome_.end = end;
    outcome_.presses = presses_;
    if (round_ == 1) {
        // The same page a moment later: the count that is kept. The first tells whether the page changes.
        if (end == mirunea::TabCountEnd::reached) firstRoundPresses_ = presses_;
        round_ = 2;
        return StartRound();
    }
    mirunea::TabCountOutcome outcome = outcome_;
    if (end == mirunea::TabCountEnd::reached && firstRoundPresses_ && *firstRoundPresses_ != presses_)
        outcome.earlierCount = firstRoundPresses_;
    if (const char* address = webkit_web_view_get_uri(view_)) outcome.countedAddress = address;
    Done done = std::move(done_);
    Result result{std::move(outcome), std::move(trail_)};
    Cancel();
    done(std::move(result));
}
