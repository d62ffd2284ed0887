#include <gtk/gtk.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "about/about_box.h"
#include "core/errors/exceptions.h"
#include "shell/guarded_callback.h"
#include "shell/main_window.h"
#include "shell/message_box.h"
#include "tests/gui/dialog_recorder.h"
#include "tests/gui/gui_test_support.h"

namespace {

using ErrorHandlingTest = MainWindowTest;

// Makes the button's click append a line and then fail, as a handler that fails half-way would.
template <typename Error>
void failOnClick(wxWindow& button, wxTextCtrl& memo, Error error) {
    // The memo is held by reference and must outlive the binding; the error is copied. Throwing
    // the template type keeps the exception's concrete class, which a base reference would slice
    // away.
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
    // The thrown text has no full stop; the box is expected to add it.
    EXPECT_EQ(recorder.messageBoxes[0].message, "ファイル /tmp/x.txt は開けません.");
    EXPECT_TRUE(recorder.messageBoxes[0].style & wxICON_ERROR);
    // Masking with the button flags must leave wxOK alone, so a box that also offered Cancel or
    // Yes/No would fail.
    EXPECT_EQ(recorder.messageBoxes[0].style & (wxOK | wxCANCEL | wxYES_NO), wxOK);

    EXPECT_TRUE(form->IsShown());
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

// A main-loop source that fails when it runs.
struct FailingSource {
    std::exception_ptr error;
    int runs = 0;
};

gboolean runFailingSource(gpointer source) {
    auto& failing = *static_cast<FailingSource*>(source);
    // A source kept after its error would run again at once; a few runs show that without holding the
    // loop for ever.
    if (++failing.runs > 3) return G_SOURCE_REMOVE;
    std::rethrow_exception(failing.error);
}

// A callback that GLib calls gets the handler's guard: the error box, or nothing for a silent abort; the
// failed source is removed instead of failing again at every turn of the loop, and the program goes on.
TEST_F(ErrorHandlingTest, ErrorFromAMainLoopSourceIsShownOnceAndTheProgramGoesOn) {
    struct Case {
        const char* name;
        std::exception_ptr error;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"error",
         std::make_exception_ptr(mirunea::EFOpenError("ファイル /tmp/x.txt は開けません")),
         {"ファイル /tmp/x.txt は開けません."}},
        {"silent abort", std::make_exception_ptr(mirunea::EAbort()), {}},
    };
    for (const Case& sourceCase : cases) {
        SCOPED_TRACE(sourceCase.name);
        memo().Clear();
        FailingSource source{sourceCase.error};
        DialogRecorder recorder;
        g_idle_add(guarded<runFailingSource>, &source);
        pumpEvents(200ms);

        EXPECT_EQ(source.runs, 1) << "the failed source was kept";
        std::vector<std::string> shown;
        for (const DialogRecorder::MessageBox& box : recorder.messageBoxes) {
            shown.push_back(box.message);
            EXPECT_EQ(box.caption, "ミルネア");
            EXPECT_TRUE(box.style & wxICON_ERROR);
        }
        EXPECT_EQ(shown, sourceCase.shown);
        EXPECT_EQ(recorder.dialogsShown, static_cast<int>(sourceCase.shown.size()));
        click("Button6");
        EXPECT_EQ(withCrLf(memo().GetValue()), "Tab[*]\r\n");
    }
}

bool samePixels(const wxBitmap& shown, const wxBitmap& expected) {
    // Equal sizes are also what keeps the comparison below inside b's buffer.
    if (!shown.IsOk() || !expected.IsOk() || shown.GetSize() != expected.GetSize()) return false;
    const wxImage a = shown.ConvertToImage(), b = expected.ConvertToImage();
    // wxImage stores three colour bytes per pixel and keeps alpha apart, so a 48 x 48 icon
    // compares 6912 bytes and a difference in transparency alone goes unnoticed.
    return std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

// The program's message box that is on screen, or null.
ProgramMessageBox* shownMessageBox() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* box = dynamic_cast<ProgramMessageBox*>(window);
        if (box != nullptr && box->IsShownOnScreen()) return box;
    }
    return nullptr;
}

TEST_F(ErrorHandlingTest, RealErrorBoxHasTheStopIconOneOKButtonAndNoOwnerWindow) {
    failOnClick(findControl(*form, "Button6"), memo(), mirunea::Exception("Access denied"));
    std::string title, text;
    // Each flag starts at the value that fails its check, so a timer that never met the box cannot
    // pass the test.
    bool modal = false, ownedByAWindow = true, hasStopIcon = false;
    std::vector<wxSize> buttons;
    wxSize boxSize;
    wxTimer closer;
    closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ProgramMessageBox* box = shownMessageBox();
        if (box == nullptr) return;
        // Stopped before events are pumped below, or the handler could be entered again while it
        // is still running.
        closer.Stop();
        title = box->GetTitle().utf8_string();
        modal = box->IsModal();
        ownedByAWindow = gtk_window_get_transient_for(GTK_WINDOW(box->GetHandle())) != nullptr;
        boxSize = box->GetClientSize();
        for (wxWindow* child : box->GetChildren()) {
            if (auto* label = dynamic_cast<wxStaticText*>(child)) text = label->GetLabelText().utf8_string();
            if (auto* button = dynamic_cast<wxButton*>(child)) buttons.push_back(button->GetSize());
            if (auto* icon = dynamic_cast<wxStaticBitmap*>(child)) {
                hasStopIcon =
                    samePixels(icon->GetBitmap(), wxArtProvider::GetBitmap(wxART_ERROR, wxART_MESSAGE_BOX));
            }
        }
        // Closed as a user would, with Enter.
        wxUIActionSimulator keys;
        // Without a window manager the keys go where the pointer is, so it is put inside the box
        // first.
        keys.MouseMove(box->GetScreenRect().GetPosition() + wxPoint(5, 5));
        pumpEvents(50ms);
        keys.Char(WXK_RETURN);
    });
    closer.Start(50);
    // The click returns only after the modal box has closed, so the timer has to be running
    // already and the findings are checked afterwards.
    click("Button6");

    EXPECT_EQ(title, "ミルネア");
    EXPECT_EQ(text, "Access denied.");
    EXPECT_TRUE(modal);
    EXPECT_FALSE(ownedByAWindow);
    EXPECT_TRUE(hasStopIcon);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_LT(buttons[0].x, boxSize.x / 2) << "the OK button spans the box";
    EXPECT_EQ(shownMessageBox(), nullptr);
}

TEST(StartUp, BuildsBothWindowsAndShowsOnlyTheMainWindow) {
    ASSERT_TRUE(testApplication().StartUp());
    ASSERT_NE(Form1, nullptr);
    EXPECT_TRUE(waitFor([] { return Form1->IsShownOnScreen(); }));
    ASSERT_TRUE(waitFor([] { return AboutBox != nullptr; })) << "the About box was not built";
    EXPECT_FALSE(AboutBox->IsShown());
    EXPECT_EQ(wxTheApp->GetTopWindow(), Form1);
    EXPECT_EQ(AboutBox->GetTitle(), wxString::FromUTF8("バージョン情報"));

    // Closing the main window with unsaved text asks nothing and takes the window down.
    findControl<wxTextCtrl>(*Form1, "Memo1").ChangeValue("unsaved");
    DialogRecorder recorder;
    TForm1* const mainWindow = Form1;
    EXPECT_TRUE(mainWindow->Close());
    EXPECT_EQ(recorder.dialogsShown, 0);
    EXPECT_TRUE(wxPendingDelete.Member(mainWindow)) << "the main window was not destroyed";
    AboutBox->Destroy();
    AboutBox = nullptr;
    Form1 = nullptr;
    pumpEvents(20ms);
}

TEST(StartUp, FailureShowsTheErrorBoxAndNoWindow) {
    testApplication().failBrowserEngine = true;
    DialogRecorder recorder;
    const bool started = testApplication().StartUp();
    // Reset before the first assertion, as a failing ASSERT returns at once and would leave the
    // flag set for later tests.
    testApplication().failBrowserEngine = false;

    EXPECT_FALSE(started);
    ASSERT_EQ(recorder.messageBoxes.size(), 1u);
    EXPECT_EQ(recorder.messageBoxes[0].caption, "ミルネア");
    EXPECT_EQ(recorder.messageBoxes[0].message, "engine refused to start.");
    EXPECT_EQ(Form1, nullptr);
    // A null Form1 alone would not reveal a window that was built and then abandoned.
    for (wxWindow* window : wxTopLevelWindows) {
        EXPECT_EQ(dynamic_cast<TForm1*>(window), nullptr) << "a main window was built";
    }
}

// A key pressed in the main window, as the toolkit hands it on; true when the window's handler got it.
bool keyReachesMainWindow() {
    bool reached = false;
    const auto note = [&reached](wxKeyEvent&) { reached = true; };
    Form1->Bind(wxEVT_KEY_DOWN, note);
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = 'A';
    key.SetEventObject(Form1);
    Form1->ProcessWindowEvent(key);
    Form1->Unbind(wxEVT_KEY_DOWN, note);
    return reached;
}

// The About box is built after the main window's first paint, or for input that comes before it. Either
// way input in the main window finds it there, and a failure to build it shows the error box and ends
// the program before any input is handled.
TEST(StartUp, TheAboutBoxIsThereBeforeAnyInputOrItsFailureEndsTheProgram) {
    struct Case {
        const char* name;
        bool inputBeforeFirstPaint;
        bool failAboutBox;
    };
    const Case cases[] = {
        {"built after the first paint", false, false},
        {"built for input before the first paint", true, false},
        {"failing after the first paint", false, true},
        {"failing for input before the first paint", true, true},
    };
    for (const Case& startUp : cases) {
        SCOPED_TRACE(startUp.name);
        testApplication().failAboutBox = startUp.failAboutBox;
        DialogRecorder recorder;
        ASSERT_TRUE(testApplication().StartUp());
        if (startUp.inputBeforeFirstPaint) {
            EXPECT_EQ(keyReachesMainWindow(), !startUp.failAboutBox);
        } else {
            EXPECT_TRUE(waitFor([&] { return AboutBox != nullptr || !recorder.messageBoxes.empty(); }));
            pumpEvents(50ms);
        }
        testApplication().failAboutBox = false;

        if (startUp.failAboutBox) {
            ASSERT_EQ(recorder.messageBoxes.size(), 1u);
            EXPECT_EQ(recorder.messageBoxes[0].caption, "ミルネア");
            EXPECT_EQ(recorder.messageBoxes[0].message, "no room for the About box.");
            EXPECT_TRUE(recorder.messageBoxes[0].style & wxICON_ERROR);
            EXPECT_FALSE(Form1->IsShown()) << "the main window stayed on screen";
            EXPECT_EQ(AboutBox, nullptr);
        } else {
            EXPECT_EQ(recorder.dialogsShown, 0);
            ASSERT_NE(AboutBox, nullptr);
            EXPECT_FALSE(AboutBox->IsShown());
            AboutBox->Destroy();
            AboutBox = nullptr;
        }
        Form1->Destroy();
        Form1 = nullptr;
        pumpEvents(20ms);
    }
}

}  // namespace
