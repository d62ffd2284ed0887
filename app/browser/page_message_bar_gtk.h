#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>

#include "core/browser/page_messages.h"

// The bar below the page for what the page says and asks, and for what the pane has to tell about it.
// It keeps every message of the page shown (see mirunea::PageMessages), shows each whole, wrapped and
// scrolled within a bounded height, and asks the page's questions with OK and キャンセル buttons. It is
// hidden while it has nothing to show.
class PageMessageBar {
public:
    // What the user answered: OK with the entry's text (empty for a question without an entry), or
    // キャンセル as nothing.
    using Answer = std::function<void(std::optional<std::string> accepted)>;

    PageMessageBar();
    // A question still waiting is answered キャンセル.
    ~PageMessageBar();
    PageMessageBar(const PageMessageBar&) = delete;
    PageMessageBar& operator=(const PageMessageBar&) = delete;

    GtkWidget* widget() const { return widgets_.bar; }

    // The heading, when given, says who speaks: a page's own script rather than the program.
    void Add(std::string text, std::string heading = {});
    // For a message about the page that is about to load, which that load's start must not clear.
    void AddForNextPage(std::string text);
    // Another page starts loading: the old page's messages go and a waiting question is answered キャンセル.
    void PageStarted();
    // Drops every message and answers a waiting question キャンセル, as closing the bar does.
    void Clear();

    // Puts the question to the user and takes the keyboard focus until it is answered: Enter answers OK,
    // Esc キャンセル. With an entry text (a prompt) the user can edit it, and OK gives what it then holds.
    // A question still waiting is answered キャンセル first.
    void Ask(const std::string& question, std::optional<std::string> entryText, Answer answer,
             std::string heading = {});
    // A question whose default answer is no: Enter and Esc answer it so, as the buttons labelled yes and no
    // do.
    void AskYesOrNo(const std::string& question, const char* yesLabel, const char* noLabel,
                    std::function<void(bool yes)> answer);
    // Answers a waiting question キャンセル; false when none was waiting.
    bool CancelQuestion();
    bool Asking() const { return static_cast<bool>(answer_); }

    // A lasting state above the messages, e.g. "記録中", with a button that ends it; shown until
    // EndState, whatever the page does. Called again, it updates the text. Closing the bar presses the
    // button too.
    void ShowState(const std::string& text, const char* stopLabel, std::function<void()> onStop);
    void EndState();

    // A load under way for longer than a moment, with a button (and Esc) that stops it; shown beside the
    // lasting state and the messages until EndLoading.
    void ShowLoading(const std::string& text, std::function<void()> onStop);
    void EndLoading();
    bool ShowingLoading() const { return static_cast<bool>(onStopLoading_); }

    // The bar's parts, for the pane's tests, which use them as the user does.
    struct Widgets {
        GtkWidget* bar = nullptr;
        GtkWidget* heading = nullptr;  // who says the text, when it is not the program
        GtkWidget* text = nullptr;     // the message on view, or the question
        GtkWidget* textScroller = nullptr;
        GtkWidget* entry = nullptr;
        GtkWidget* previous = nullptr;
        GtkWidget* count = nullptr;
        GtkWidget* next = nullptr;
        GtkWidget* ok = nullptr;
        GtkWidget* cancel = nullptr;
        GtkWidget* state = nullptr;    // the lasting state's text
        GtkWidget* stop = nullptr;     // and its button
        GtkWidget* loading = nullptr;  // a slow load's text
        GtkWidget* stopLoading = nullptr;
        // The rows that hold them, hidden while they hold nothing.
        GtkWidget* loadingRow = nullptr;
        GtkWidget* stateRow = nullptr;
        GtkWidget* headingRow = nullptr;
        GtkWidget* answerRow = nullptr;
    };
    const Widgets& widgets() const { return widgets_; }

private:
    void Refresh();
    void Finish(std::optional<std::string> accepted);
    void TakeFocus();
    void GiveFocusBack();

    static void OnOk(GtkButton*, gpointer self);
    static void OnEntryActivated(GtkEntry*, gpointer self);
    static void OnCancel(GtkButton*, gpointer self);
    static void OnPrevious(GtkButton*, gpointer self);
    static void OnNext(GtkButton*, gpointer self);
    static void OnStop(GtkButton*, gpointer self);
    static void OnStopLoading(GtkButton*, gpointer self);
    static void OnClose(GtkInfoBar*, gint response, gpointer self);
    static gboolean OnKey(GtkWidget*, GdkEventKey* key, gpointer self);
    static void OnTextAllocated(GtkWidget* text, GdkRectangle* allocation, gpointer self);
    static gboolean SetTextHeight(gpointer self);

    Widgets widgets_;
    // The text's height at its width, and the idle source that gives it to the scroller.
    int textHeight_ = 0;
    guint textHeightDue_ = 0;
    mirunea::PageMessages messages_;
    std::string question_;
    std::string questionHeading_;
    bool questionHasEntry_ = false;
    bool noIsDefault_ = false;
    Answer answer_;
    std::function<void()> onStop_;
    std::function<void()> onStopLoading_;
    // Where the focus was before a question took it, to go back there once it is answered.
    GtkWidget* focusBeforeQuestion_ = nullptr;
};
