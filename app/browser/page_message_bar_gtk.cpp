#include "browser/page_message_bar_gtk.h"

#include <algorithm>
#include <string_view>

#include "core/browser/page_loading.h"
#include "look/gtk_widgets.h"
#include "shell/guarded_callback.h"

namespace {

// About four lines of text; a longer message scrolls, so that the bar never takes the page's place.
constexpr int maxTextHeight = 72;

GtkWidget* newButton(const char* label, GCallback onClick, gpointer self) {
    GtkWidget* button = gtk_button_new_with_label(label);
    g_signal_connect(button, "clicked", onClick, self);
    return button;
}

}  // namespace

PageMessageBar::PageMessageBar() {
    Widgets& w = widgets_;
    w.bar = gtk_info_bar_new();
    g_object_ref_sink(w.bar);
    // The bar shows the parts it needs itself; showing all of the pane must not show the rest.
    gtk_widget_set_no_show_all(w.bar, TRUE);
    gtk_info_bar_set_show_close_button(GTK_INFO_BAR(w.bar), TRUE);
    g_signal_connect(w.bar, "response", G_CALLBACK(guarded<&PageMessageBar::OnClose>), this);
    g_signal_connect(w.bar, "key-press-event", G_CALLBACK(guarded<&PageMessageBar::OnKey>), this);

    w.heading = gtk_label_new(nullptr);
    gtk_label_set_xalign(GTK_LABEL(w.heading), 0);
    addWidgetStyle(w.heading, "label { font-weight: bold; }");
    w.text = gtk_label_new(nullptr);
    gtk_label_set_line_wrap(GTK_LABEL(w.text), TRUE);
    gtk_label_set_line_wrap_mode(GTK_LABEL(w.text), PANGO_WRAP_WORD_CHAR);
    gtk_label_set_xalign(GTK_LABEL(w.text), 0);
    gtk_label_set_yalign(GTK_LABEL(w.text), 0);
    w.textScroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(w.textScroller), GTK_POLICY_NEVER,
                                   GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_max_content_height(GTK_SCROLLED_WINDOW(w.textScroller), maxTextHeight);
    gtk_container_add(GTK_CONTAINER(w.textScroller), w.text);
    g_signal_connect(w.text, "size-allocate", G_CALLBACK(guarded<&PageMessageBar::OnTextAllocated>), this);
    // The scroll bar's long slider would make even a one-line message three lines high.
    addWidgetStyle(gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(w.textScroller)),
                   "scrollbar slider { min-height: 8px; }");

    w.entry = gtk_entry_new();
    // The question bar's own colours would draw the selected text white on pale blue; the page's preset
    // text, selected for replacing, is shown as the desktop shows a selection.
    addWidgetStyle(w.entry,
                   "entry selection { color: @theme_selected_fg_color; "
                   "background-color: @theme_selected_bg_color; }");
    g_signal_connect(w.entry, "activate", G_CALLBACK(guarded<&PageMessageBar::OnEntryActivated>), this);
    w.previous = newButton("前へ", G_CALLBACK(guarded<&PageMessageBar::OnPrevious>), this);
    w.count = gtk_label_new(nullptr);
    w.next = newButton("次へ", G_CALLBACK(guarded<&PageMessageBar::OnNext>), this);
    w.ok = newButton("OK", G_CALLBACK(guarded<&PageMessageBar::OnOk>), this);
    w.cancel = newButton("キャンセル", G_CALLBACK(guarded<&PageMessageBar::OnCancel>), this);
    w.state = gtk_label_new(nullptr);
    gtk_label_set_xalign(GTK_LABEL(w.state), 0);
    w.stop = newButton("", G_CALLBACK(guarded<&PageMessageBar::OnStop>), this);
    w.stateRow = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    gtk_box_pack_start(GTK_BOX(w.stateRow), w.state, TRUE, TRUE, 0);
    gtk_box_pack_end(GTK_BOX(w.stateRow), w.stop, FALSE, FALSE, 0);
    gtk_widget_show_all(w.stateRow);

    w.loading = gtk_label_new(nullptr);
    gtk_label_set_xalign(GTK_LABEL(w.loading), 0);
    gtk_label_set_ellipsize(GTK_LABEL(w.loading), PANGO_ELLIPSIZE_MIDDLE);
    w.stopLoading =
        newButton(mirunea::stopLoadingLabel, G_CALLBACK(guarded<&PageMessageBar::OnStopLoading>), this);
    w.loadingRow = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    gtk_box_pack_start(GTK_BOX(w.loadingRow), w.loading, TRUE, TRUE, 0);
    gtk_box_pack_end(GTK_BOX(w.loadingRow), w.stopLoading, FALSE, FALSE, 0);
    gtk_widget_show_all(w.loadingRow);

    // Who speaks and the way through several messages share the line above the text, which keeps the bar
    // a line lower.
    w.headingRow = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    gtk_box_pack_start(GTK_BOX(w.headingRow), w.heading, TRUE, TRUE, 0);
    for (GtkWidget* end : {w.next, w.count, w.previous})
        gtk_box_pack_end(GTK_BOX(w.headingRow), end, FALSE, FALSE, 0);

    w.answerRow = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    for (GtkWidget* end : {w.cancel, w.ok}) gtk_box_pack_end(GTK_BOX(w.answerRow), end, FALSE, FALSE, 0);
    gtk_widget_show_all(w.answerRow);

    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
    for (GtkWidget* row : {w.loadingRow, w.stateRow, w.headingRow, w.textScroller, w.entry, w.answerRow})
        gtk_box_pack_start(GTK_BOX(column), row, FALSE, FALSE, 0);
    gtk_widget_show(column);
    gtk_widget_show(w.text);
    GtkWidget* content = gtk_info_bar_get_content_area(GTK_INFO_BAR(w.bar));
    // The bar's own margins would take more of the page than a line of text.
    gtk_container_set_border_width(GTK_CONTAINER(content), 2);
    gtk_container_set_border_width(GTK_CONTAINER(gtk_info_bar_get_action_area(GTK_INFO_BAR(w.bar))), 0);
    gtk_box_pack_start(GTK_BOX(content), column, TRUE, TRUE, 0);
    Refresh();
}

PageMessageBar::~PageMessageBar() {
    CancelQuestion();
    g_signal_handlers_disconnect_by_data(widgets_.bar, this);
    for (GtkWidget* button : {widgets_.entry, widgets_.previous, widgets_.next, widgets_.ok, widgets_.cancel,
                              widgets_.stop, widgets_.stopLoading})
        g_signal_handlers_disconnect_by_data(button, this);
    if (focusBeforeQuestion_ != nullptr)
        g_object_remove_weak_pointer(G_OBJECT(focusBeforeQuestion_),
                                     reinterpret_cast<gpointer*>(&focusBeforeQuestion_));
    if (textHeightDue_ != 0) g_source_remove(textHeightDue_);
    g_object_unref(widgets_.bar);
}

void PageMessageBar::Add(std::string text, std::string heading) {
    messages_.add(std::move(text), std::move(heading));
    Refresh();
}

void PageMessageBar::AddForNextPage(std::string text) {
    messages_.addForNextPage(std::move(text));
}

void PageMessageBar::PageStarted() {
    // The answer runs at once, before the messages change, so a message added by it still counts
    // as the old page's.
    CancelQuestion();
    messages_.pageStarted();
    Refresh();
}

void PageMessageBar::Clear() {
    CancelQuestion();
    messages_.clear();
    Refresh();
}

void PageMessageBar::Ask(const std::string& question, std::optional<std::string> entryText, Answer answer,
                         std::string heading) {
    CancelQuestion();
    question_ = question;
    questionHeading_ = std::move(heading);
    questionHasEntry_ = entryText.has_value();
    noIsDefault_ = false;
    gtk_button_set_label(GTK_BUTTON(widgets_.ok), "OK");
    gtk_button_set_label(GTK_BUTTON(widgets_.cancel), "キャンセル");
    gtk_entry_set_text(GTK_ENTRY(widgets_.entry), entryText.value_or("").c_str());
    answer_ = std::move(answer);
    Refresh();
    TakeFocus();
}

void PageMessageBar::AskYesOrNo(const std::string& question, const char* yesLabel, const char* noLabel,
                                std::function<void(bool yes)> answer) {
    Ask(question, std::nullopt,
        [answer = std::move(answer)](std::optional<std::string> accepted) { answer(accepted.has_value()); });
    noIsDefault_ = true;
    gtk_button_set_label(GTK_BUTTON(widgets_.ok), yesLabel);
    gtk_button_set_label(GTK_BUTTON(widgets_.cancel), noLabel);
    gtk_widget_grab_focus(widgets_.cancel);
}

void PageMessageBar::ShowState(const std::string& text, const char* stopLabel, std::function<void()> onStop) {
    // A recording's state changes with each key the user presses in the page; only what changed is set,
    // since each text set lays the window out again.
    if (text != gtk_label_get_text(GTK_LABEL(widgets_.state)))
        gtk_label_set_text(GTK_LABEL(widgets_.state), text.c_str());
    const char* shownStopLabel = gtk_button_get_label(GTK_BUTTON(widgets_.stop));
    if (shownStopLabel == nullptr || std::string_view(stopLabel) != shownStopLabel)
        gtk_button_set_label(GTK_BUTTON(widgets_.stop), stopLabel);
    // A filled onStop_ marks the state as on, here and in Refresh. An update of a state already
    // shown changes no visibility, so it needs no Refresh.
    const bool shownAlready = static_cast<bool>(onStop_);
    onStop_ = std::move(onStop);
    if (!shownAlready) Refresh();
}

void PageMessageBar::EndState() {
    onStop_ = nullptr;
    Refresh();
}

void PageMessageBar::ShowLoading(const std::string& text, std::function<void()> onStop) {
    gtk_label_set_text(GTK_LABEL(widgets_.loading), text.c_str());
    onStopLoading_ = std::move(onStop);
    Refresh();
}

void PageMessageBar::EndLoading() {
    if (!ShowingLoading()) return;
    onStopLoading_ = nullptr;
    Refresh();
}

bool PageMessageBar::CancelQuestion() {
    if (!Asking()) return false;
    Finish(std::nullopt);
    return true;
}

void PageMessageBar::Finish(std::optional<std::string> accepted) {
    // Taken out first: answering lets the page's script go on, which may ask again at once.
    Answer answer = std::move(answer_);
    // A moved-from std::function is not certain to be empty, and Asking reads it, so it is emptied
    // by hand.
    answer_ = nullptr;
    // Read before Refresh, because hiding a widget takes the focus from it. If the user has moved
    // on to some other place meanwhile, the focus stays there.
    const bool hadFocus = gtk_widget_has_focus(widgets_.entry) || gtk_widget_has_focus(widgets_.ok) ||
                          gtk_widget_has_focus(widgets_.cancel);
    Refresh();
    if (hadFocus) GiveFocusBack();
    // Comes last, so that a new question asked from inside the callback keeps its text and its
    // focus.
    answer(std::move(accepted));
}

void PageMessageBar::Refresh() {
    const Widgets& w = widgets_;
    const bool asking = Asking();
    gtk_info_bar_set_message_type(GTK_INFO_BAR(w.bar), asking ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO);
    gtk_label_set_text(GTK_LABEL(w.text), asking ? question_.c_str() : messages_.shown().c_str());
    const std::string& heading = asking ? questionHeading_ : messages_.shownHeading();
    gtk_label_set_text(GTK_LABEL(w.heading), heading.c_str());
    gtk_widget_set_visible(w.heading, !heading.empty());
    gtk_widget_set_visible(w.entry, asking && questionHasEntry_);
    gtk_widget_set_visible(w.ok, asking);
    gtk_widget_set_visible(w.cancel, asking);

    const std::string count = asking ? "" : messages_.countText();
    gtk_label_set_text(GTK_LABEL(w.count), count.c_str());
    for (GtkWidget* part : {w.previous, w.count, w.next}) gtk_widget_set_visible(part, !count.empty());
    gtk_widget_set_sensitive(w.previous, messages_.hasPrevious());
    gtk_widget_set_sensitive(w.next, messages_.hasNext());

    const bool inState = static_cast<bool>(onStop_);
    const bool loading = ShowingLoading();
    // Whole rows, so that an empty one takes no spacing either.
    gtk_widget_set_visible(w.headingRow, !heading.empty() || !count.empty());
    gtk_widget_set_visible(w.answerRow, asking);
    gtk_widget_set_visible(w.stateRow, inState);
    gtk_widget_set_visible(w.state, inState);
    gtk_widget_set_visible(w.stop, inState);
    gtk_widget_set_visible(w.loadingRow, loading);
    gtk_widget_set_visible(w.loading, loading);
    gtk_widget_set_visible(w.stopLoading, loading);
    gtk_widget_set_visible(w.textScroller, asking || !messages_.empty());
    gtk_widget_set_visible(w.bar, asking || inState || loading || !messages_.empty());
}

void PageMessageBar::TakeFocus() {
    GtkWidget* toplevel = gtk_widget_get_toplevel(widgets_.bar);
    // A bar not yet placed in a window has no focus to take.
    if (!GTK_IS_WINDOW(toplevel)) return;
    GtkWidget* focused = gtk_window_get_focus(GTK_WINDOW(toplevel));
    // A widget of the bar itself is not remembered, so when a question comes while the bar has the
    // focus, the place noted earlier outside the bar is kept.
    if (focused != nullptr && !gtk_widget_is_ancestor(focused, widgets_.bar)) {
        // The old weak pointer is registered on the old widget and must be removed before the
        // field names another.
        if (focusBeforeQuestion_ != nullptr)
            g_object_remove_weak_pointer(G_OBJECT(focusBeforeQuestion_),
                                         reinterpret_cast<gpointer*>(&focusBeforeQuestion_));
        focusBeforeQuestion_ = focused;
        g_object_add_weak_pointer(G_OBJECT(focused), reinterpret_cast<gpointer*>(&focusBeforeQuestion_));
    }
    gtk_widget_grab_focus(questionHasEntry_ ? widgets_.entry : widgets_.ok);
}

void PageMessageBar::GiveFocusBack() {
    // Also null when the remembered widget has been destroyed, through the weak pointer.
    if (focusBeforeQuestion_ == nullptr) return;
    // A widget hidden in the meantime does not get the focus, but is forgotten all the same.
    if (gtk_widget_is_visible(focusBeforeQuestion_)) gtk_widget_grab_focus(focusBeforeQuestion_);
    g_object_remove_weak_pointer(G_OBJECT(focusBeforeQuestion_),
                                 reinterpret_cast<gpointer*>(&focusBeforeQuestion_));
    focusBeforeQuestion_ = nullptr;
}

void PageMessageBar::OnOk(GtkButton*, gpointer self) {
    auto* bar = static_cast<PageMessageBar*>(self);
    // Finish calls the answer without testing it, and calling an empty std::function throws, so a
    // click with no question waiting must stop here.
    if (bar->Asking()) bar->Finish(std::string(gtk_entry_get_text(GTK_ENTRY(bar->widgets_.entry))));
}

void PageMessageBar::OnEntryActivated(GtkEntry*, gpointer self) {
    OnOk(nullptr, self);
}

void PageMessageBar::OnCancel(GtkButton*, gpointer self) {
    static_cast<PageMessageBar*>(self)->CancelQuestion();
}

void PageMessageBar::OnPrevious(GtkButton*, gpointer self) {
    auto* bar = static_cast<PageMessageBar*>(self);
    bar->messages_.showPrevious();
    bar->Refresh();
}

void PageMessageBar::OnNext(GtkButton*, gpointer self) {
    auto* bar = static_cast<PageMessageBar*>(self);
    bar->messages_.showNext();
    bar->Refresh();
}

void PageMessageBar::OnStop(GtkButton*, gpointer self) {
    auto* bar = static_cast<PageMessageBar*>(self);
    // A copy: the listener ends the state, which drops the one kept here while it runs.
    if (std::function<void()> onStop = bar->onStop_) onStop();
}

void PageMessageBar::OnStopLoading(GtkButton*, gpointer self) {
    auto* bar = static_cast<PageMessageBar*>(self);
    if (std::function<void()> onStop = bar->onStopLoading_) onStop();
}

// The scroller's own height for its text is the text's without its width, which for a text that wraps is a
// line or more off either way: it takes the text's height at the width the text got, up to its limit. Set
// once the allocation is over, since a change of size asked for during one is lost.
void PageMessageBar::OnTextAllocated(GtkWidget* text, GdkRectangle* allocation, gpointer self) {
    auto* bar = static_cast<PageMessageBar*>(self);
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_height_for_width(text, allocation->width, &minimum, &natural);
    bar->textHeight_ = std::min(natural, maxTextHeight);
    GtkScrolledWindow* scroller = GTK_SCROLLED_WINDOW(bar->widgets_.textScroller);
    if (gtk_scrolled_window_get_min_content_height(scroller) != bar->textHeight_ && bar->textHeightDue_ == 0)
        bar->textHeightDue_ = g_idle_add(guarded<&PageMessageBar::SetTextHeight>, self);
}

gboolean PageMessageBar::SetTextHeight(gpointer self) {
    auto* bar = static_cast<PageMessageBar*>(self);
    bar->textHeightDue_ = 0;
    gtk_scrolled_window_set_min_content_height(GTK_SCROLLED_WINDOW(bar->widgets_.textScroller),
                                               bar->textHeight_);
    return G_SOURCE_REMOVE;
}

// Closing the bar ends all it shows: a lasting state (a count, a recording) is stopped as its button stops
// it.
void PageMessageBar::OnClose(GtkInfoBar*, gint, gpointer self) {
    OnStop(nullptr, self);
    static_cast<PageMessageBar*>(self)->Clear();
}

// As in a dialog: Enter answers OK (no, for a question whose default is no) and Esc キャンセル, wherever
// the focus is in the bar. With no question, Esc stops a slow load.
gboolean PageMessageBar::OnKey(GtkWidget*, GdkEventKey* key, gpointer self) {
    auto* bar = static_cast<PageMessageBar*>(self);
    if (!bar->Asking()) {
        if (key->keyval != GDK_KEY_Escape || !bar->ShowingLoading()) return FALSE;
        OnStopLoading(nullptr, self);
        return TRUE;
    }
    switch (key->keyval) {
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter:
            // Enter on a button is that button's own click.
            if (gtk_widget_has_focus(bar->widgets_.cancel)) return FALSE;
            if (bar->noIsDefault_ && gtk_widget_has_focus(bar->widgets_.ok)) return FALSE;
            if (bar->noIsDefault_) {
                bar->CancelQuestion();
                return TRUE;
            }
            OnOk(nullptr, self);
            return TRUE;
        case GDK_KEY_Escape:
            bar->CancelQuestion();
            return TRUE;
        default:
            return FALSE;
    }
}
