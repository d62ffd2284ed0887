/*
 * Lets button handlers and the start-up fail and checks what the user sees: an error box with the
 * message and a full stop, or nothing for a silent abort, with the window still usable.
 * failOnClick() plants the error and click() sends the event through the application's guard. A
 * DialogRecorder collects the boxes, except in the test that lets the real GTK box appear and
 * closes it from a timer. The start-up tests build their own windows and share the globals Form1
 * and AboutBox, which have to be null again afterwards.
 */
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <stdexcept>
#include <vector>

#include "about_box.h"
#include "dialog_recorder.h"
#include "gui_test_support.h"
#include "main_window.h"
#include "mirunea/exceptions.h"
#include "shown_gtk_window.h"

namespace {

using ErrorHandlingTest = MainWindowTest;

// Makes the button's click append a line and then fail, as a handler that fails half-way would.
template <typename Error>
void failOnClick(wxWindow& button, wxTextCtrl& memo, Error error) {
    // The handler bound last runs first and never skips the event, so the button's normal action
    // does not happen. Capturing by the template's type keeps the thrown type exact; a copy
    // through a base class would lose what the guard tells errors apart by.
    button.Bind(wxEVT_BUTTON, [&memo, error](wxCommandEvent&) {
        memo.AppendText("done before the failure\n");
        throw error;
    });
}

TEST_F(ErrorHandlingTest, ErrorFromAHandlerIsShownAndTheProgramGoesOn) {
    failOnClick(findControl(*form, "Button6"), memo(),
                mirunea::EFOpenError("ファイル /tmp/x.txt は開けません"));
    DialogRecorder recorder;
    click("Button6");

    ASSERT_EQ(recorder.messageBoxes.size(), 1u);
    EXPECT_EQ(recorder.messageBoxes[0].caption, "ミルネア");
    EXPECT_EQ(recorder.messageBoxes[0].message, "ファイル /tmp/x.txt は開けません.");
    EXPECT_TRUE(recorder.messageBoxes[0].style & wxICON_ERROR);
    // Masks out the icon flags, so that OK must be the only one of these buttons set.
    EXPECT_EQ(recorder.messageBoxes[0].style & (wxOK | wxCANCEL | wxYES_NO), wxOK);

    EXPECT_TRUE(form->IsShown());
    // What the handler did before it threw stays; nothing is rolled back.
    EXPECT_EQ(withCrLf(memo().GetValue()), "done before the failure\r\n");
    click("Button11");
    EXPECT_EQ(withCrLf(memo().GetValue()), "done before the failure\r\nTai-ID\r\n");
}

TEST_F(ErrorHandlingTest, StandardLibraryErrorsAreShownToo) {
    failOnClick(findControl(*form, "Button6"), memo(), std::out_of_range("index out of range"));
    DialogRecorder recorder;
    click("Button6");
    ASSERT_EQ(recorder.messageBoxes.size(), 1u);
    EXPECT_EQ(recorder.messageBoxes[0].message, "index out of range.");
}

TEST_F(ErrorHandlingTest, SilentAbortShowsNothing) {
    failOnClick(findControl(*form, "Button6"), memo(), mirunea::EAbort());
    DialogRecorder recorder;
    click("Button6");
    EXPECT_EQ(recorder.dialogsShown, 0);
    EXPECT_TRUE(form->IsShown());
}

TEST_F(ErrorHandlingTest, RealErrorBoxIsModalWithTitleTextAndOneButton) {
    failOnClick(findControl(*form, "Button6"), memo(), mirunea::Exception("Access denied"));
    std::string title, text;
    bool modal = false;
    wxTimer closer;
    // click() is blocked while the box is open, so the timer does its work inside the box's event
    // loop. Ticks that come before the box is visible do nothing.
    closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        GtkWidget* dialog = shownGtkWindow(GTK_TYPE_MESSAGE_DIALOG);
        if (dialog == nullptr) return;
        closer.Stop();
        title = gtk_window_get_title(GTK_WINDOW(dialog));
        gchar* shownText = nullptr;
        // This text is a copy the caller must free, unlike the title above, which belongs to the
        // window.
        g_object_get(dialog, "text", &shownText, nullptr);
        text = shownText;
        g_free(shownText);
        modal = gtk_window_get_modal(GTK_WINDOW(dialog));
        // Must come last: the response ends the box, and the dialog may not be read after that.
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    });
    closer.Start(50);
    click("Button6");

    EXPECT_EQ(title, "ミルネア");
    EXPECT_EQ(text, "Access denied.");
    EXPECT_TRUE(modal);
    EXPECT_EQ(shownGtkWindow(GTK_TYPE_MESSAGE_DIALOG), nullptr);
}

TEST(StartUp, BuildsBothWindowsAndShowsOnlyTheMainWindow) {
    ASSERT_TRUE(testApplication().StartUp());
    ASSERT_NE(Form1, nullptr);
    ASSERT_NE(AboutBox, nullptr);
    EXPECT_TRUE(waitFor([] { return Form1->IsShownOnScreen(); }));
    EXPECT_FALSE(AboutBox->IsShown());
    EXPECT_EQ(wxTheApp->GetTopWindow(), Form1);
    EXPECT_EQ(AboutBox->GetTitle(), wxString::FromUTF8("バージョン情報"));

    // Closing the main window with unsaved text asks nothing and takes the window down.
    findControl<wxTextCtrl>(*Form1, "Memo1").ChangeValue("unsaved");
    DialogRecorder recorder;
    EXPECT_TRUE(Form1->Close());
    EXPECT_EQ(recorder.dialogsShown, 0);
    // Closing just queues the window for deletion, so the pointer can still be compared here; the
    // object goes when events are pumped below.
    EXPECT_TRUE(wxPendingDelete.Member(Form1)) << "the main window was not destroyed";
    AboutBox->Destroy();
    AboutBox = nullptr;
    // The next test expects Form1 to be null, and the globals would otherwise point to deleted
    // windows.
    Form1 = nullptr;
    pumpEvents(20ms);
}

TEST(StartUp, FailureShowsTheErrorBoxAndNoWindow) {
    testApplication().failBrowserEngine = true;
    DialogRecorder recorder;
    const bool started = testApplication().StartUp();
    // Reset before any assertion can leave the test, because the application object is shared by
    // the whole run.
    testApplication().failBrowserEngine = false;

    EXPECT_FALSE(started);
    ASSERT_EQ(recorder.messageBoxes.size(), 1u);
    EXPECT_EQ(recorder.messageBoxes[0].caption, "ミルネア");
    EXPECT_EQ(recorder.messageBoxes[0].message, "engine refused to start.");
    EXPECT_EQ(Form1, nullptr);
    // Also finds a window that was built but never stored in Form1.
    for (wxWindow* window : wxTopLevelWindows) {
        EXPECT_EQ(dynamic_cast<TForm1*>(window), nullptr) << "a main window was built";
    }
}

}  // namespace
