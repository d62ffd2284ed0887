#include "tests/gui/file_chooser_driver.h"

#include <gtk/gtk.h>
#include <wx/uiaction.h>

#include "tests/gui/shown_gtk_window.h"

namespace {

std::string taken(gchar* text) {
    std::string copy = text == nullptr ? "" : text;
    g_free(text);
    return copy;
}

}  // namespace

FileChooserDriver::FileChooserDriver(Answer answer) : answer_(std::move(answer)) {
    timer_.Bind(wxEVT_TIMER, &FileChooserDriver::Tick, this);
    timer_.Start(100);
}

void FileChooserDriver::Tick(wxTimerEvent&) {
    GtkWidget* dialog = shownGtkWindow(GTK_TYPE_FILE_CHOOSER_DIALOG);
    if (enterPressed_) {
        // A dialog that did not take the name is cancelled after a while, so that the command can end.
        if (dialog == nullptr) {
            timer_.Stop();
        } else if (++ticksAfterEnter_ > maxTicksWaitingForSelection) {
            timer_.Stop();
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        }
        return;
    }
    if (dialog == nullptr) return;
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    if (step_ == Step::WaitingForDialog) {
        const bool saving = gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE;
        offer_.filename = saving ? taken(gtk_file_chooser_get_current_name(chooser))
                                 : taken(gtk_file_chooser_get_filename(chooser));
        offer_.folder = taken(gtk_file_chooser_get_current_folder(chooser));
        offer_.title = gtk_window_get_title(GTK_WINDOW(dialog));
        if (GtkFileFilter* filter = gtk_file_chooser_get_filter(chooser))
            offer_.filterName = gtk_file_filter_get_name(filter);

        if (answer_.filterIndex) {
            GSList* filters = gtk_file_chooser_list_filters(chooser);
            gtk_file_chooser_set_filter(chooser,
                                        GTK_FILE_FILTER(g_slist_nth_data(filters, *answer_.filterIndex)));
            g_slist_free(filters);
        }
        if (answer_.file) gtk_file_chooser_set_filename(chooser, answer_.file->c_str());
        if (answer_.folder) gtk_file_chooser_set_current_folder(chooser, answer_.folder->c_str());
        if (answer_.typeOnKeyboard) {
            // Without a window manager nobody hands the dialog the keyboard; a window manager would.
            gdk_window_focus(gtk_widget_get_window(dialog), GDK_CURRENT_TIME);
            step_ = Step::Typing;
            return;
        }
        if (!answer_.typedName.empty()) gtk_file_chooser_set_current_name(chooser, answer_.typedName.c_str());
        step_ = Step::Accepting;
        return;
    }
    if (step_ == Step::Typing) {
        if (!typed_) {
            wxUIActionSimulator().Text(answer_.typedName.c_str());
            typed_ = true;
        } else if (taken(gtk_file_chooser_get_current_name(chooser)) == answer_.typedName) {
            // once the name box shows every key pressed
            step_ = answer_.pressEnter ? Step::PressingEnter : Step::Accepting;
        }
        return;
    }
    if (step_ == Step::PressingEnter) {
        step_ = Step::Done;
        enterPressed_ = true;
        wxUIActionSimulator().Char(WXK_RETURN);
        return;
    }
    if (step_ == Step::Accepting) {
        // The chooser reads a folder in the background and selects the file only once it is read; on a
        // busy machine an early accept would answer with what it showed before. A file that cannot be
        // selected (one that is gone) is accepted after a while all the same.
        if (answer_.file && gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_OPEN &&
            taken(gtk_file_chooser_get_filename(chooser)) != answer_.file->string() &&
            ++ticksWaitingForSelection_ < maxTicksWaitingForSelection) {
            return;
        }
        timer_.Stop();
        step_ = Step::Done;
        if (answer_.beforeAccepting) answer_.beforeAccepting();
        gtk_dialog_response(GTK_DIALOG(dialog), answer_.accept ? GTK_RESPONSE_ACCEPT : GTK_RESPONSE_CANCEL);
    }
}
