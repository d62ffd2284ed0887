/*
 * Puts counting, recording and playing into the page's context menu and keeps the three from
 * running at the same time. The page's script tells which element a menu was opened on; that
 * message waits in latestTarget_ until a menu takes it as menuTarget_, either the engine's menu in
 * OnContextMenu or, where the page refused that one, the menu of PopUpOwnMenu. The items of both
 * menus lead to CountToMenuTarget, StartOrStopRecording and Play, which first end or refuse what
 * the other two have under way. The start of a load drops both targets and cancels a count.
 */
#include "page_keys/page_keys_menu_gtk.h"

#include <string>

#include "browser/page_message_bar_gtk.h"
#include "core/page_keys/tab_count_report.h"
#include "shell/guarded_callback.h"

// The order of the members matters: page_ comes before the counter, recorder and player that are
// built on it, and script_ before the callbacks taken from it. Those are read from script_, not
// from the parameter, which has been moved from by then. The lambdas hold this, so the object must
// stay where it is.
PageKeysMenu::PageKeysMenu(WebKitWebView* paneView, PageLoader& paneLoader, PageMessageBar& bar,
                           BrowserPane::ScriptAccess script)
    : view_(paneView),
      bar_(bar),
      script_(std::move(script)),
      page_(paneView, paneLoader),
      counter_(page_),
      recorder_(page_, {.appendLine = script_.appendLine,
                        .showState =
                            [this](const std::string& status) {
                                bar_.ShowState(status, mirunea::KeyRecorder::stopLabel,
                                               [this] { recorder_.Stop(); });
                            },
                        .tell = [this](const std::string& notice) { bar_.Add(notice); },
                        .endState = [this] { bar_.EndState(); }}),
      player_(page_, {.showState =
                          [this](const std::string& status) {
                              bar_.ShowState(status, mirunea::ScriptPlayer::stopLabel,
                                             [this] { player_.Stop(); });
                          },
                      // A play ended otherwise than by its question takes the question away too.
                      .endState =
                          [this] {
                              // Asked only for the play's own question, so that the end of a play
                              // leaves a question of another feature standing.
                              if (askingToGoOn_) bar_.CancelQuestion();
                              bar_.EndState();
                          },
                      .tell = [this](const std::string& message) { bar_.Add(message); },
                      .askToGoOn =
                          [this](const std::string& question, std::function<void(bool)> answer) {
                              askingToGoOn_ = true;
                              bar_.AskYesOrNo(question, mirunea::ScriptPlayer::goOnLabel,
                                              mirunea::ScriptPlayer::holdBackLabel,
                                              [this, answer = std::move(answer)](bool goOn) {
                                                  // Cleared before the answer is passed on: if the
                                                  // answer ends the play, endState must not cancel a
                                                  // question that is already answered.
                                                  askingToGoOn_ = false;
                                                  answer(goOn);
                                              });
                          },
                      .selectLine = script_.selectLine}),
      action_(g_simple_action_new("count-tabs", nullptr)),
      recordAction_(g_simple_action_new("record-keys", nullptr)),
      playAction_(g_simple_action_new("play-script", nullptr)) {
    g_signal_connect(action_, "activate", G_CALLBACK(guarded<&PageKeysMenu::OnItemChosen>), this);
    g_signal_connect(recordAction_, "activate", G_CALLBACK(guarded<&PageKeysMenu::OnRecordItemChosen>), this);
    g_signal_connect(playAction_, "activate", G_CALLBACK(guarded<&PageKeysMenu::OnPlayItemChosen>), this);
    g_signal_connect(view_, "context-menu", G_CALLBACK(guarded<&PageKeysMenu::OnContextMenu>), this);
    // Handlers connected this way run before the view's own handling of the event, so the event
    // that opens a menu is already kept when the page tells that it refused the menu.
    g_signal_connect(view_, "button-press-event", G_CALLBACK(guarded<&PageKeysMenu::OnInput>), this);
    g_signal_connect(view_, "key-press-event", G_CALLBACK(guarded<&PageKeysMenu::OnInput>), this);
    page_.AddListener(*this);
}

// The view can outlive this object, and a context menu still open can hold the actions, so the
// handlers that carry this are disconnected before the references are given up.
PageKeysMenu::~PageKeysMenu() {
    page_.RemoveListener(*this);
    g_signal_handlers_disconnect_by_data(view_, this);
    g_signal_handlers_disconnect_by_data(action_, this);
    g_signal_handlers_disconnect_by_data(recordAction_, this);
    g_signal_handlers_disconnect_by_data(playAction_, this);
    g_object_unref(action_);
    g_object_unref(recordAction_);
    g_object_unref(playAction_);
    if (ownMenu_ != nullptr) gtk_widget_destroy(ownMenu_);
    if (latestInput_ != nullptr) gdk_event_free(latestInput_);
}

gboolean PageKeysMenu::OnInput(GtkWidget*, GdkEvent* event, gpointer self) {
    auto& counting = *static_cast<PageKeysMenu*>(self);
    // Esc in the page stops a play, as the bar's stop button does.
    if (event->type == GDK_KEY_PRESS && event->key.keyval == GDK_KEY_Escape && counting.player_.Playing()) {
        counting.player_.Stop();
        // TRUE ends the handling here, so the page does not get this Esc. The other paths return
        // FALSE and leave the event to the page.
        return TRUE;
    }
    // Only what opens a context menu is kept: nothing of what the user types stays in memory.
    const bool opensMenu = event->type == GDK_BUTTON_PRESS
                               ? event->button.button == GDK_BUTTON_SECONDARY
                               : event->key.keyval == GDK_KEY_Menu || event->key.keyval == GDK_KEY_F10;
    if (!opensMenu) return FALSE;
    // One event at most is held. It is copied because GTK's own lasts only as long as this
    // handler, while the menu may need it later.
    if (counting.latestInput_ != nullptr) gdk_event_free(counting.latestInput_);
    counting.latestInput_ = gdk_event_copy(event);
    return FALSE;
}

// A refusal names no element of its own here: it is the message menuTarget before it that says
// what the menu was for. A refusal with no target waiting does nothing, so one target opens one
// menu at most.
void PageKeysMenu::Heard(const mirunea::PageScriptMessage& message) {
    using Kind = mirunea::PageScriptMessage::Kind;
    if (message.kind == Kind::menuTarget) {
        latestTarget_ = message;
    } else if (message.kind == Kind::menuRefused && latestTarget_) {
        menuTarget_ = std::move(latestTarget_);
        // An optional that was moved from still counts as holding a value; without the reset the
        // next refusal would open a menu for a used-up target.
        latestTarget_.reset();
        PopUpOwnMenu();
    }
}

gboolean PageKeysMenu::OnContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                                     gpointer self) {
    auto& counting = *static_cast<PageKeysMenu*>(self);
    // Only a menu the page's script has seen opened is for an element of the page.
    if (!counting.latestTarget_) return FALSE;
    counting.menuTarget_ = std::move(counting.latestTarget_);
    counting.latestTarget_.reset();
    // Each item goes in at the top, so they are added from last to first: separator, play, record,
    // count. The user sees count, record, play, the separator and then the engine's items.
    webkit_context_menu_prepend(menu, webkit_context_menu_item_new_separator());
    webkit_context_menu_prepend(
        menu, webkit_context_menu_item_new_from_gaction(G_ACTION(counting.playAction_),
                                                        mirunea::ScriptPlayer::menuLabel, nullptr));
    // The label is chosen anew for each menu, since one action both starts and ends a recording.
    const char* recordLabel =
        counting.recorder_.Recording() ? mirunea::KeyRecorder::stopLabel : mirunea::KeyRecorder::startLabel;
    webkit_context_menu_prepend(menu, webkit_context_menu_item_new_from_gaction(
                                          G_ACTION(counting.recordAction_), recordLabel, nullptr));
    webkit_context_menu_prepend(
        menu, webkit_context_menu_item_new_from_gaction(G_ACTION(counting.action_), itemLabel, nullptr));
    // FALSE lets the engine show the menu with the items added; TRUE would keep it from showing.
    return FALSE;
}

// The menu is built at the first refusal and used again afterwards, so its handlers are connected
// once. Only the record item changes between openings, which is why it alone is kept in a member.
void PageKeysMenu::PopUpOwnMenu() {
    if (ownMenu_ == nullptr) {
        ownMenu_ = gtk_menu_new();
        GtkWidget* item = gtk_menu_item_new_with_label(itemLabel);
        g_signal_connect(item, "activate", G_CALLBACK(guarded<&PageKeysMenu::OnOwnItemChosen>), this);
        gtk_menu_shell_append(GTK_MENU_SHELL(ownMenu_), item);
        ownRecordItem_ = gtk_menu_item_new_with_label(mirunea::KeyRecorder::startLabel);
        g_signal_connect(ownRecordItem_, "activate",
                         G_CALLBACK(guarded<&PageKeysMenu::OnOwnRecordItemChosen>), this);
        gtk_menu_shell_append(GTK_MENU_SHELL(ownMenu_), ownRecordItem_);
        GtkWidget* playItem = gtk_menu_item_new_with_label(mirunea::ScriptPlayer::menuLabel);
        g_signal_connect(playItem, "activate", G_CALLBACK(guarded<&PageKeysMenu::OnOwnPlayItemChosen>), this);
        gtk_menu_shell_append(GTK_MENU_SHELL(ownMenu_), playItem);
        gtk_widget_show_all(ownMenu_);
        gtk_menu_attach_to_widget(GTK_MENU(ownMenu_), GTK_WIDGET(view_), nullptr);
    }
    gtk_menu_item_set_label(GTK_MENU_ITEM(ownRecordItem_), recorder_.Recording()
                                                               ? mirunea::KeyRecorder::stopLabel
                                                               : mirunea::KeyRecorder::startLabel);
    // Where the pointer is now: the page's menu event came from there, or from the keyboard.
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(view_));
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window)));
    GdkRectangle at{0, 0, 1, 1};
    // The position is relative to the view's window, the same window the menu is then placed by.
    // The menu's upper left corner goes to that one-pixel rectangle.
    gdk_window_get_device_position(window, pointer, &at.x, &at.y, nullptr);
    // Without the event that opened it, the menu cannot take the pointer and does not show.
    gtk_menu_popup_at_rect(GTK_MENU(ownMenu_), window, &at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST,
                           latestInput_);
}

// Outside a recording the keyboard stays with whoever has it. During one, the recorder is told
// before the palette's line is appended, so that it can write its own lines first.
void PageKeysMenu::PaletteLineComing() {
    if (!recorder_.Recording()) return;
    recorder_.LineComingFromElsewhere();
    page_.TakeTheKeyboard();
}

// The engine's items activate a GAction and those of our own menu are GTK widgets, whose signals
// have different signatures. Hence the pairs of handlers, each pair ending in one shared method.
void PageKeysMenu::OnItemChosen(GSimpleAction*, GVariant*, gpointer self) {
    static_cast<PageKeysMenu*>(self)->CountToMenuTarget();
}

void PageKeysMenu::OnOwnItemChosen(GtkMenuItem*, gpointer self) {
    static_cast<PageKeysMenu*>(self)->CountToMenuTarget();
}

void PageKeysMenu::OnRecordItemChosen(GSimpleAction*, GVariant*, gpointer self) {
    static_cast<PageKeysMenu*>(self)->StartOrStopRecording();
}

void PageKeysMenu::OnOwnRecordItemChosen(GtkMenuItem*, gpointer self) {
    static_cast<PageKeysMenu*>(self)->StartOrStopRecording();
}

void PageKeysMenu::OnPlayItemChosen(GSimpleAction*, GVariant*, gpointer self) {
    static_cast<PageKeysMenu*>(self)->Play();
}

void PageKeysMenu::OnOwnPlayItemChosen(GtkMenuItem*, gpointer self) {
    static_cast<PageKeysMenu*>(self)->Play();
}

// A count needs no ending here: LoadChanged cancels it once the load starts.
void PageKeysMenu::AddressLoading() {
    recorder_.Stop();
    player_.EndForOther("別のアドレスを読み込んだ");
}

void PageKeysMenu::StartOrStopRecording() {
    // Recording is not about one element, so the target taken for this menu is dropped rather than
    // left for a later choice.
    menuTarget_.reset();
    if (recorder_.Recording()) {
        recorder_.Stop();
    } else {
        counter_.Cancel();
        // The play must end before the recorder starts: its endState clears the bar's state
        // without asking whose it is, and would take the recording's away.
        player_.EndForOther("記録を始めた");
        recorder_.Start(script_.scriptText());
    }
}

// The play takes the page from a count or a recording, as each of those takes it from the play.
void PageKeysMenu::Play() {
    menuTarget_.reset();
    // Choosing the item during a play neither restarts nor stops it.
    if (player_.Playing()) return;
    if (counter_.Counting()) {
        counter_.Cancel();
        bar_.EndState();
        bar_.Add(mirunea::tabCountCancelledMessage());
    }
    // The script's text is read after the recorder has stopped, so that lines it appends on
    // stopping are part of what is played.
    recorder_.Stop();
    player_.Play(script_.scriptText(), script_.caretLine());
}

void PageKeysMenu::CountToMenuTarget() {
    // There is nothing to count when the target was dropped by a load or the message carried no
    // element.
    if (!menuTarget_ || !menuTarget_->element) return;
    const mirunea::PageScriptMessage target = std::move(*menuTarget_);
    menuTarget_.reset();
    // The element meant can differ from the one clicked. With no element meant, the clicked one
    // serves to name something in the message.
    const mirunea::ReportedElement& counted = target.meant ? *target.meant : *target.element;
    // Both cases are answered at once without a count: no element was meant, or the script gave a
    // reason why it is no Tab stop. Since nothing is started, a recording or play goes on.
    if (!target.meant || !target.whyNotATabStop.empty()) {
        mirunea::TabCountOutcome outcome;
        outcome.end = mirunea::TabCountEnd::notATabStop;
        outcome.whyNotATabStop = target.whyNotATabStop;
        outcome.typedAddress = script_.typedAddress();
        outcome.countedAddress = page_.Address();
        bar_.Add(mirunea::tabCountMessage(counted.element, outcome));
        return;
    }
    const std::string address = page_.Address();
    if (address.empty()) return;
    // Unlike Play, a count gives way to a count or recording under way instead of ending it. Both
    // checks come before the play is ended, so these refusals change nothing.
    if (counter_.Counting()) return bar_.Add(mirunea::tabCountBusyMessage());
    if (recorder_.Recording()) return bar_.Add(mirunea::tabCountDuringRecordingMessage());
    player_.EndForOther("Tab 数を数え始めた");
    mirunea::CountPlan plan = mirunea::countPlanFor(script_.scriptText(), address, page_.CameFromAFormSent());
    if (plan.start == mirunea::CountStart::formPageWithoutScript)
        return bar_.Add(mirunea::formPageCountRefusedMessage());
    // The bar that shows the count takes the view's lower part, where the element may be.
    keepInView(view_, counted.key);
    // The count is a lasting state with a way to cancel it, since it takes a few seconds.
    bar_.ShowState(mirunea::tabCountStartedMessage(counted.element), mirunea::tabCountCancelLabel, [this] {
        counter_.Cancel();
        bar_.EndState();
        bar_.Add(mirunea::tabCountCancelledMessage());
    });
    // Copied out first because the call below also moves plan, and C++ does not fix the order in
    // which arguments are evaluated; plan.address might be empty by then. The lambda copies
    // counted for a like reason: it refers into target, which is gone when the result comes.
    const std::string toLoad = plan.address;
    counter_.Count(toLoad, counted.key, std::move(plan), [this, counted](mirunea::TabCounter::Result result) {
        TellCount(counted, std::move(result));
    });
}

void PageKeysMenu::TellCount(const mirunea::ReportedElement& target, mirunea::TabCounter::Result result) {
    bar_.EndState();
    // The address the user typed is known to the pane, so it is filled in here, before the lines
    // and the message are made from the outcome.
    result.outcome.typedAddress = script_.typedAddress();
    for (const std::string& line : mirunea::tabCountLines(result.outcome)) script_.appendLine(line);
    bar_.Add(mirunea::tabCountMessage(target.element, result.outcome));
    // Without stops there is nothing to number, and marks already on the page are left alone.
    if (result.trail.empty()) return;
    page_.ShowMarks(mirunea::numberedMarks(result.trail));
}

// A count is for the page the user looked at; another page makes it meaningless.
void PageKeysMenu::LoadChanged(mirunea::KeyPage::LoadEvent event) {
    if (event != mirunea::KeyPage::LoadEvent::started) return;
    // Asked before Cancel, after which no count would be found. The bar's state is ended only for
    // a count, since it may belong to a recording or a play, which can go on across loads.
    if (counter_.Counting()) bar_.EndState();
    counter_.Cancel();
    // Both name elements of the page being left.
    latestTarget_.reset();
    menuTarget_.reset();
}
