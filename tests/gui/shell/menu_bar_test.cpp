// The menus through the real GTK menu bar, opened with real X input as a person's mouse and keys arrive:
// the File drop-down first runs the load, then opens with its three items; Help shows the About box.
#include <gtk/gtk.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "about/about_box.h"
#include "tests/gui/dialog_recorder.h"
#include "tests/gui/file_chooser_driver.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/shown_gtk_window.h"

namespace {

namespace fs = std::filesystem;

constexpr int fileMenu = 0;
constexpr int helpMenu = 1;

// The middle of a widget on the screen.
wxPoint screenCentre(GtkWidget* widget) {
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    int originX = 0, originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &originX, &originY);
    if (gtk_widget_get_has_window(widget)) allocation.x = allocation.y = 0;
    return {originX + allocation.x + allocation.width / 2, originY + allocation.y + allocation.height / 2};
}

// Types a path into the file chooser and presses Enter, as a user does, once it is on screen.
class TypedPathAnswer {
public:
    explicit TypedPathAnswer(fs::path path) : path_(std::move(path)) {
        timer_.Bind(wxEVT_TIMER, &TypedPathAnswer::Tick, this);
        timer_.Start(100);
    }
    bool answered() const { return answered_; }

private:
    void Tick(wxTimerEvent&) {
        GtkWidget* chooser = shownGtkWindow(GTK_TYPE_FILE_CHOOSER_DIALOG);
        if (chooser == nullptr) return;
        // A window manager activates the dialog; without one the keys go where the pointer is.
        if (!gtk_window_is_active(GTK_WINDOW(chooser)) && ++inactiveTicks_ < 5) return;
        timer_.Stop();
        answered_ = true;
        wxUIActionSimulator keys;
        keys.MouseMove(screenCentre(chooser));
        pumpEvents(100ms);
        keys.Char('L', wxMOD_CONTROL);
        pumpEvents(100ms);
        keys.Text(path_.c_str());
        pumpEvents(100ms);
        keys.Char(WXK_RETURN);
    }

    fs::path path_;
    int inactiveTicks_ = 0;
    bool answered_ = false;
    wxTimer timer_;
};

class MenuBarTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        folder = fs::path(testing::TempDir()) / "file_menu_test";
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "menu.txt", std::ios::binary) << "from the menu\r\nsecond line";
        memo().ChangeValue("kept");
    }
    void TearDown() override {
        mouse.Char(WXK_ESCAPE);
        waitFor([this] { return !dropDownOpen(fileMenu) && !dropDownOpen(helpMenu); }, 1s);
        MainWindowTest::TearDown();
        fs::remove_all(folder);
    }

    wxMenu& menu(int position) { return *form->GetMenuBar()->GetMenu(position); }
    bool dropDownOpen(int position) { return gtk_widget_get_mapped(menu(position).m_menu); }

    void clickOnMenuBar(int position) {
        mouse.MouseMove(screenCentre(menu(position).m_owner));
        pumpEvents(100ms);
        mouse.MouseClick();
        pumpEvents(100ms);
    }

    // After the load the File drop-down is open with its three items, and nothing else is on screen.
    void expectFileDropDownOpenAfterwards() {
        EXPECT_TRUE(waitFor([this] { return dropDownOpen(fileMenu); }, 3s))
            << "the File drop-down did not open";
        EXPECT_EQ(menu(fileMenu).GetMenuItemCount(), 3u);
        EXPECT_EQ(shownGtkWindow(GTK_TYPE_FILE_CHOOSER_DIALOG), nullptr);
        EXPECT_TRUE(form->IsShown());
    }

    fs::path folder;
    wxUIActionSimulator mouse;
};

TEST_F(MenuBarTest, ClickOnTheMenuLoadsATypedPathThenOpensTheDropDown) {
    TypedPathAnswer answer(folder / "menu.txt");
    clickOnMenuBar(fileMenu);
    EXPECT_TRUE(waitFor([&] { return answer.answered() && memo().GetValue() != "kept"; }, 10s));
    EXPECT_EQ(withCrLf(memo().GetValue()), "from the menu\r\nsecond line");
    expectFileDropDownOpenAfterwards();
}

TEST_F(MenuBarTest, AltFWithAFileThatIsGoneShowsTheErrorBoxThenOpensTheDropDown) {
    DialogRecorder recorder;
    FileChooserDriver::Answer vanishing;
    vanishing.file = folder / "menu.txt";
    vanishing.beforeAccepting = [&] { fs::remove(folder / "menu.txt"); };
    FileChooserDriver driver(vanishing);
    Keyboard keys(*form);
    keys.press('F', wxMOD_ALT);
    ASSERT_TRUE(waitFor([&] { return !recorder.messageBoxes.empty(); }, 10s)) << "no error box";
    EXPECT_EQ(recorder.messageBoxes[0].message,
              "ファイル " + (folder / "menu.txt").string() + " は開けません.");
    EXPECT_EQ(memo().GetValue(), "kept");
    expectFileDropDownOpenAfterwards();
}

TEST_F(MenuBarTest, MovingAcrossFromHelpRunsTheLoadAndACancelKeepsTheText) {
    DialogRecorder recorder;
    clickOnMenuBar(helpMenu);
    ASSERT_TRUE(waitFor([this] { return dropDownOpen(helpMenu); }, 3s));
    EXPECT_EQ(recorder.dialogsShown, 0) << "the Help menu has no click of its own";

    FileChooserDriver::Answer cancel;
    cancel.file = folder / "menu.txt";
    cancel.accept = false;
    FileChooserDriver driver(cancel);
    mouse.MouseMove(screenCentre(menu(fileMenu).m_owner));
    EXPECT_TRUE(waitFor([&] { return driver.answered(); }, 10s)) << "moving across did not run the load";
    // The dialog has the system's own title, in the user's language.
    EXPECT_EQ(driver.offered().title, japaneseLocale() ? "開く" : "Open");
    expectFileDropDownOpenAfterwards();
    EXPECT_EQ(memo().GetValue(), "kept");
}

TEST_F(MenuBarTest, AltHThenAShowsTheAboutBoxAndEnterClosesIt) {
    Form1 = form;
    wxTheApp->SetTopWindow(form);
    AboutBox = new TAboutBox();
    // Enter, pressed once the box is on screen, closes it from the covered OK button.
    bool shown = false;
    wxTimer closer;
    closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!AboutBox->IsShownOnScreen()) return;
        closer.Stop();
        shown = true;
        Keyboard(*AboutBox).press(WXK_RETURN);
    });
    closer.Start(100);
    Keyboard keys(*form);
    keys.press('H', wxMOD_ALT);
    keys.press('A');
    waitFor([&] { return shown && !AboutBox->IsShown(); }, 5s);
    if (AboutBox->IsModal()) AboutBox->EndModal(wxID_ABORT);
    EXPECT_TRUE(shown) << "the About box did not come up";
    EXPECT_EQ(AboutBox->GetReturnCode(), wxID_OK);
    EXPECT_TRUE(form->IsShown());
    AboutBox->Destroy();
    AboutBox = nullptr;
    Form1 = nullptr;
}

}  // namespace
