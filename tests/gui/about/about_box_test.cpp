/*
 * Drives the real About box on a GTK desktop beside a main window. The layout tests read the
 * controls directly, and where on-screen sizes matter they show the box without a modal loop and
 * measure the GTK widgets beneath. The behaviour tests go through openWhile, which queues their
 * steps, sends the main window the menu event and returns once the box has closed; the steps
 * meanwhile send simulated keys and clicks. All of them share the global AboutBox, which SetUp
 * creates anew for each test and TearDown destroys.
 */
#include "about/about_box.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "shell/main_window.h"
#include "tests/gui/gui_test_support.h"

namespace {

// The About box as start-up makes it, beside a fresh main window.
class AboutBoxTest : public MainWindowTest {
protected:
    void SetUp() override {
        // form belongs to the base class and is used right below, so the base SetUp has to run
        // first.
        MainWindowTest::SetUp();
        Form1 = form;
        wxTheApp->SetTopWindow(form);
        AboutBox = new TAboutBox();
    }
    void TearDown() override {
        // wxWidgets deletes a top-level window later, at idle time, so the pointers are cleared at
        // once and do not wait for the object to go.
        AboutBox->Destroy();
        AboutBox = nullptr;
        Form1 = nullptr;
        MainWindowTest::TearDown();
    }

    // Opens the box as the Help menu does and runs the steps inside its modal loop once it is on screen,
    // with the pointer over it so that keys reach it. Whatever the steps leave open is ended with
    // wxID_ABORT, so a failed step cannot hang the run. Returns how the box was closed.
    int openWhile(const std::function<void()>& steps) {
        // The steps have to be queued beforehand, because the menu event below does not return
        // while the box is modal. The queued call is then run by the box's own event loop, and it
        // holds its own copy of the steps.
        AboutBox->CallAfter([steps] {
            if (waitFor([] { return AboutBox->IsShownOnScreen(); })) {
                // Four pixels in from the bottom right corner is still inside the box but clear of
                // its controls, so the pointer does not rest on a button.
                wxUIActionSimulator().MouseMove(AboutBox->GetScreenRect().GetBottomRight() - wxPoint(4, 4));
                pumpEvents(100ms);
                steps();
            }
            // Steps that closed the box themselves leave nothing to end, and wxWidgets treats
            // EndModal on a box that is not modal as an error.
            if (AboutBox->IsModal()) AboutBox->EndModal(wxID_ABORT);
        });
        wxCommandEvent about(wxEVT_MENU, XRCID("About1"));
        form->ProcessWindowEvent(about);
        return AboutBox->GetReturnCode();
    }

    static wxWindow& control(const std::string& name) { return findControl(*AboutBox, name); }

    static std::string focused() {
        const wxWindow* focus = wxWindow::FindFocus();
        return focus != nullptr ? focus->GetName().ToStdString() : "(none)";
    }

    static void press(int key, int modifiers = wxMOD_NONE) {
        wxUIActionSimulator().Char(key, modifiers);
        // Simulated keys arrive through the event queue, so events are pumped before the caller
        // looks at their effect.
        pumpEvents(50ms);
    }
};

using AboutBoxLayoutTest = AboutBoxTest;

// Expected state of one control. The rectangle is relative to the parent and not yet passed
// through scaledToDesktop. A width of 0 marks a label whose size follows from its caption, and a
// null text means that the table sets no text to compare.
struct Placement {
    const char* name;
    const char* parent;
    wxRect rect;
    const char* text;  // caption or value
};

const char* const notice[] = {
    "This program is free of charge and free to use.",
    "It comes WITHOUT ANY WARRANTY; use it at your own risk.",
    "The author is not liable for any damage arising from its use.",
    "wxWidgets: Copyright (C) the wxWidgets developers,",
    "used under the wxWindows Library Licence, Version 3.1.",
    "WebKitGTK: Copyright (C) the WebKitGTK developers,",
    "used under the GNU LGPL 2.1 and BSD-style licences.",
    "Their source code is available from webkitgtk.org, and",
    "you may use the program with a modified build of it.",
    "GTK and GLib are likewise used under the GNU LGPL.",
    "See each project's licence for the full terms.",
};

std::string noticeText() {
    std::string text;
    for (const char* line : notice) text += std::string(line) + "\n";
    return text;
}

// Labels size themselves to their captions, so only their places are fixed.
const Placement placements[] = {
    {"OKButton", "AboutBox", {111, 180, 75, 25}, "OK"},
    {"Panel2", "AboutBox", {8, 8, 381, 289}, nullptr},
    {"BitBtn1", "AboutBox", {84, 300, 245, 25}, "OK"},
    {"Image1", "Panel2", {64, 16, 37, 37}, nullptr},
    {"ProductName", "Panel2", {140, 20, 0, 0}, "ミルネア"},
    {"Label1", "Panel2", {240, 36, 0, 0}, "ver 1.10"},
    {"Label4", "Panel2", {216, 80, 0, 0}, "(C) 2002 ミルネア作者"},
    {"Edit2", "Panel2", {76, 56, 205, 13}, "http://www.example.com/"},
    {"Edit1", "Panel2", {108, 68, 145, 13}, "http://mirunea.example/"},
    {"Memo1",
     "Panel2",
     {16, 96, 357, 49},
     "\u3000ヴォルテナの plugin 作成補助toolです。\nバグなどありましたらお知らせ下さいませ。"},
    {"Memo2", "Panel2", {16, 144, 357, 141}, nullptr},
};

TEST_F(AboutBoxLayoutTest, WindowIsAFixedDialogWithCaptionCloseBoxColourFontAndIcon) {
    EXPECT_EQ(AboutBox->GetTitle(), wxString::FromUTF8("バージョン情報"));
    EXPECT_EQ(AboutBox->GetClientSize(), scaledToDesktop(wxSize(396, 330)));
    EXPECT_TRUE(AboutBox->HasFlag(wxCAPTION));
    EXPECT_TRUE(AboutBox->HasFlag(wxCLOSE_BOX));
    for (int absent : {wxRESIZE_BORDER, wxMINIMIZE_BOX, wxMAXIMIZE_BOX})
        EXPECT_FALSE(AboutBox->HasFlag(absent));
    EXPECT_EQ(AboutBox->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    EXPECT_EQ(AboutBox->GetFont().GetFaceName(), wxString::FromUTF8("ＭＳ Ｐゴシック"));
    // A point is 1/72 inch, so at 96 dots per inch 9 points are 12 pixels. The fractional size is
    // read because other heights give no whole points: the title's 27 pixels are 20.25 points.
    EXPECT_DOUBLE_EQ(AboutBox->GetFont().GetFractionalPointSize() * 96 / 72, 12.0);

    // Both windows carry the program icon.
    for (const wxTopLevelWindow* window :
         {static_cast<wxTopLevelWindow*>(AboutBox), static_cast<wxTopLevelWindow*>(form)}) {
        const wxIcon icon = window->GetIcon();
        ASSERT_TRUE(icon.IsOk());
        EXPECT_EQ(icon.GetSize(), wxSize(32, 32));
    }
}

TEST_F(AboutBoxLayoutTest, EveryControlHasItsParentPlaceAndText) {
    for (const auto& placement : placements) {
        SCOPED_TRACE(placement.name);
        wxWindow& window = control(placement.name);
        EXPECT_EQ(window.GetParent()->GetName(), placement.parent);
        if (placement.rect.width == 0) {
            EXPECT_EQ(window.GetPosition(), scaledToDesktop(placement.rect).GetPosition());
            // The label must be exactly as large as its caption drawn in its own font, with no
            // padding.
            EXPECT_EQ(window.GetSize(), window.GetTextExtent(window.GetLabel()));
        } else {
            EXPECT_EQ(window.GetRect(), scaledToDesktop(placement.rect));
        }
        // Memo2 also has a null text in the table, as its content is put together by noticeText
        // and compared after the loop.
        if (placement.text == nullptr) continue;
        const wxString text = wxString::FromUTF8(placement.text);
        // A text control holds its content as a value and not as a label, so the type decides
        // which of the two is read.
        if (auto* edit = dynamic_cast<wxTextCtrl*>(&window)) {
            EXPECT_EQ(edit->GetValue(), text);
        } else {
            EXPECT_EQ(window.GetLabel(), text);
        }
    }
    EXPECT_EQ(findControl<wxTextCtrl>(*AboutBox, "Memo2").GetValue(), wxString::FromUTF8(noticeText()));
}

TEST_F(AboutBoxLayoutTest, FontsAndColours) {
    const wxFont& title = control("ProductName").GetFont();
    EXPECT_EQ(title.GetFaceName(), wxString::FromUTF8("ＭＳ Ｐゴシック"));
    EXPECT_DOUBLE_EQ(title.GetFractionalPointSize() * 96 / 72, 27.0);
    EXPECT_EQ(title.GetWeight(), wxFONTWEIGHT_BOLD);

    const wxFont& version = control("Label1").GetFont();
    EXPECT_DOUBLE_EQ(version.GetFractionalPointSize() * 96 / 72, 15.0);
    EXPECT_EQ(version.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(control("Label1").GetForegroundColour(), wxColour(0, 0, 128));

    for (const char* plain : {"Label4", "Edit1", "Edit2", "Memo1", "Memo2", "OKButton", "BitBtn1"}) {
        // Whole fonts are compared, so face, size and weight all have to match those of the box.
        EXPECT_EQ(control(plain).GetFont(), AboutBox->GetFont()) << plain;
    }
    EXPECT_EQ(control("Panel2").GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    EXPECT_EQ(control("Edit2").GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_MENU));
    EXPECT_EQ(control("Edit1").GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_SCROLLBAR));
}

TEST_F(AboutBoxLayoutTest, TextsAreReadOnlyAndTheNoticesFitWithoutWrapping) {
    for (const char* name : {"Edit1", "Edit2"}) {
        auto& edit = findControl<wxTextCtrl>(*AboutBox, name);
        EXPECT_FALSE(edit.IsEditable()) << name;
        EXPECT_FALSE(edit.IsMultiLine()) << name;
        EXPECT_TRUE(edit.HasFlag(wxBORDER_NONE)) << name;
    }
    for (const char* name : {"Memo1", "Memo2"}) {
        auto& memo = findControl<wxTextCtrl>(*AboutBox, name);
        EXPECT_FALSE(memo.IsEditable()) << name;
        EXPECT_TRUE(memo.IsMultiLine()) << name;
        EXPECT_TRUE(memo.HasFlag(wxTE_WORDWRAP)) << name;
        EXPECT_TRUE(memo.HasFlag(wxTE_NO_VSCROLL)) << name;
    }
    auto& memo2 = findControl<wxTextCtrl>(*AboutBox, "Memo2");
    // Eleven notice lines, each ended by a line break, leave an empty twelfth line with index 11.
    // The count is asserted because the next check reads that line.
    ASSERT_EQ(memo2.GetNumberOfLines(), 12);
    EXPECT_EQ(memo2.GetLineText(11), "");
    EXPECT_EQ(findControl<wxTextCtrl>(*AboutBox, "Memo1").GetNumberOfLines(), 2);

    // Every written line takes one line on screen, and all of them lie within the memo's visible height.
    AboutBox->Show();
    // GTK gives widgets their final size only once the window is shown and laid out, so the
    // measuring below has to wait for that.
    ASSERT_TRUE(waitFor([] { return AboutBox->IsShownOnScreen(); }));
    pumpEvents(100ms);
    for (const char* name : {"Memo1", "Memo2"}) {
        auto& memo = findControl<wxTextCtrl>(*AboutBox, name);
        // The handle of a multi-line wxTextCtrl is the scrolled window, and the text view is its
        // child.
        GtkTextView* view = GTK_TEXT_VIEW(gtk_bin_get_child(GTK_BIN(memo.GetHandle())));
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
        const int visibleHeight = gtk_widget_get_allocated_height(GTK_WIDGET(view));
        int oneLine = 0;
        for (int line = 0; line < gtk_text_buffer_get_line_count(buffer); ++line) {
            // The empty line after the last line break shows nothing that could wrap or be cut
            // off.
            if (memo.GetLineText(line).empty()) continue;
            GtkTextIter start;
            gtk_text_buffer_get_iter_at_line(buffer, &start, line);
            int y = 0, height = 0;
            gtk_text_view_get_line_yrange(view, &start, &y, &height);
            // The first written line of each memo sets the measure. If it is 16 pixels high, a
            // later line that wraps once would come out at about 32 and fail.
            if (oneLine == 0) oneLine = height;
            EXPECT_EQ(height, oneLine) << name << " line " << line << " wraps";
            // y counts from the top of the text, so y + height is the lower edge of the line,
            // which must not lie below the view.
            EXPECT_LE(y + height, visibleHeight) << name << " line " << line << " is cut off";
        }
    }
    AboutBox->Hide();
}

TEST_F(AboutBoxLayoutTest, PicturesAreEmbeddedAndStretched) {
    const wxBitmap picture = findControl<wxStaticBitmap>(*AboutBox, "Image1").GetBitmap();
    ASSERT_TRUE(picture.IsOk());
    EXPECT_EQ(picture.GetSize(), scaledToDesktop(wxSize(37, 37)));

    auto& bitBtn = findControl<wxButton>(*AboutBox, "BitBtn1");
    ASSERT_TRUE(bitBtn.GetBitmap().IsOk());
    ASSERT_TRUE(bitBtn.GetBitmapDisabled().IsOk());
    EXPECT_EQ(bitBtn.GetBitmap().GetSize(), wxSize(18, 18));
    EXPECT_EQ(bitBtn.GetBitmapDisabled().GetSize(), wxSize(18, 18));
    const wxImage normal = bitBtn.GetBitmap().ConvertToImage(),
                  greyed = bitBtn.GetBitmapDisabled().ConvertToImage();
    // Image data is three bytes per pixel, so 18 by 18 pixels are 972 bytes. The size checks above
    // show that both buffers are that long, which std::equal relies on for the second one.
    EXPECT_FALSE(std::equal(normal.GetData(), normal.GetData() + 18 * 18 * 3, greyed.GetData()));
}

TEST_F(AboutBoxLayoutTest, GlyphAndCaptionAreCentredTogetherFourPixelsApart) {
    AboutBox->Show();
    ASSERT_TRUE(waitFor([] { return AboutBox->IsShownOnScreen(); }));
    pumpEvents(100ms);
    GtkWidget* button = control("BitBtn1").GetHandle();
    // The button holds a bin, the bin holds a box, and the box holds the glyph followed by the
    // caption.
    GtkWidget* box = gtk_bin_get_child(GTK_BIN(gtk_bin_get_child(GTK_BIN(button))));
    ASSERT_TRUE(GTK_IS_BOX(box));
    GList* parts = gtk_container_get_children(GTK_CONTAINER(box));
    ASSERT_EQ(g_list_length(parts), 2u);
    GtkAllocation glyph, caption, whole, buttonArea;
    gtk_widget_get_allocation(GTK_WIDGET(parts->data), &glyph);
    gtk_widget_get_allocation(GTK_WIDGET(parts->next->data), &caption);
    // The list belongs to the caller but the widgets in it do not, so only the list is freed.
    g_list_free(parts);
    gtk_widget_get_allocation(box, &whole);
    gtk_widget_get_allocation(button, &buttonArea);
    // The allocations were copied into local structures, so the box can be hidden before they are
    // compared.
    AboutBox->Hide();

    EXPECT_EQ(glyph.width, 18);
    // With the glyph at x = 60 and 18 pixels wide, the caption has to start at 82.
    EXPECT_EQ(caption.x - (glyph.x + glyph.width), 4);
    // Odd widths cannot be split evenly into whole pixels, so the two centres may be up to one
    // pixel apart.
    EXPECT_NEAR(whole.x + whole.width / 2.0, buttonArea.x + buttonArea.width / 2.0, 1.0);
}

// Creation order is stacking order: GTK draws and hit-tests a container's children in it.
std::vector<std::string> stackingOrder(wxWindow& container) {
    std::vector<std::string> names;
    // The children's widgets share one GTK parent, which is found through the first of them, so
    // the container must have at least one child.
    GtkWidget* fixed = gtk_widget_get_parent(container.GetChildren().front()->GetHandle());
    GList* children = gtk_container_get_children(GTK_CONTAINER(fixed));
    for (GList* child = children; child != nullptr; child = child->next) {
        for (wxWindow* window : container.GetChildren()) {
            // Matching by handle turns GTK's order into window names; a GTK child that belongs to
            // no wxWindow of the container is left out.
            if (window->GetHandle() == child->data) names.push_back(window->GetName().ToStdString());
        }
    }
    g_list_free(children);
    return names;
}

TEST_F(AboutBoxLayoutTest, OKButtonLiesUnderThePanelAndEdit2AboveEdit1) {
    // The first name is the lowest in the stack, so the panel is drawn over OKButton.
    EXPECT_EQ(stackingOrder(*AboutBox), (std::vector<std::string>{"OKButton", "Panel2", "BitBtn1"}));
    EXPECT_EQ(stackingOrder(control("Panel2")),
              (std::vector<std::string>{"Image1", "ProductName", "Label1", "Label4", "Edit1", "Edit2",
                                        "Memo1", "Memo2"}));
    // OKButton reaches from (111, 180) to (186, 205) and the panel from (8, 8) to (389, 297), so
    // the panel covers the button completely.
    EXPECT_TRUE(control("Panel2").GetRect().Contains(control("OKButton").GetRect()));
}

TEST_F(AboutBoxTest, EnterOnTheFirstFocusClosesWithOKAndTheMainWindowWaitsMeanwhile) {
    std::string firstFocus;
    bool grabbedByTheBox = false;
    // Capturing locals by reference works because openWhile returns only after the box has closed.
    const int closedWith = openWhile([&] {
        firstFocus = focused();
        // GTK sends all input of the program to the modal box.
        GtkWidget* grab = gtk_grab_get_current();
        grabbedByTheBox = grab != nullptr && gtk_widget_get_toplevel(grab) == AboutBox->GetHandle();
        press(WXK_RETURN);
        // The key takes effect through events. Without this wait openWhile could end the box with
        // wxID_ABORT first and hide what Enter did.
        waitFor([] { return !AboutBox->IsModal(); }, 2s);
    });
    EXPECT_EQ(firstFocus, "OKButton");
    EXPECT_TRUE(grabbedByTheBox);
    EXPECT_EQ(closedWith, wxID_OK);
    EXPECT_FALSE(AboutBox->IsShown());
    // A grab left behind would go on keeping input from the main window.
    EXPECT_EQ(gtk_grab_get_current(), nullptr);
    EXPECT_TRUE(form->IsEnabled());
    // The window manager decides when a window becomes active, so this is waited for and not read
    // at once.
    EXPECT_TRUE(waitFor([this] { return form->IsActive(); }));
}

TEST_F(AboutBoxTest, ClicksOnTheMainWindowDoNothingWhileTheBoxIsUp) {
    openWhile([&] {
        // The box is centred on the screen and does not cover this button.
        wxWindow& button = findControl(*form, "Button6");
        // A failed ASSERT returns from this lambda only; openWhile then still ends the box.
        ASSERT_FALSE(AboutBox->GetScreenRect().Intersects(button.GetScreenRect()));
        wxUIActionSimulator mouse;
        mouse.MouseMove(button.GetScreenRect().GetPosition() + wxPoint(10, 10));
        pumpEvents(50ms);
        mouse.MouseClick();
        pumpEvents(200ms);
        EXPECT_TRUE(AboutBox->IsModal());
        AboutBox->EndModal(wxID_OK);
    });
    // The memo is still empty, while the same click further down fills it, so the button did not
    // get the first click.
    EXPECT_TRUE(memo().IsEmpty());
    // Afterwards the same click reaches the main window again.
    wxUIActionSimulator mouse;
    mouse.MouseMove(findControl(*form, "Button6").GetScreenRect().GetPosition() + wxPoint(10, 10));
    pumpEvents(50ms);
    mouse.MouseClick();
    EXPECT_TRUE(waitFor([this] { return !memo().IsEmpty(); }));
}

TEST_F(AboutBoxTest, EnterClosesWithOKFromEveryControlButTheMemos) {
    for (const char* name : {"OKButton", "Edit2", "Edit1", "BitBtn1"}) {
        std::string focus;
        const int closedWith = openWhile([&] {
            control(name).SetFocus();
            pumpEvents(50ms);
            // The focus is noted before the key is sent, so a control that did not take it is told
            // apart from one on which Enter fails.
            focus = focused();
            press(WXK_RETURN);
            waitFor([] { return !AboutBox->IsModal(); }, 2s);
        });
        EXPECT_EQ(focus, name);
        EXPECT_EQ(closedWith, wxID_OK) << "Enter on " << name;
    }
    for (const char* name : {"Memo1", "Memo2"}) {
        bool stayedOpen = false;
        openWhile([&] {
            control(name).SetFocus();
            pumpEvents(50ms);
            press(WXK_RETURN);
            // A key that does nothing gives no sign to wait for, so an unwanted close gets a fixed
            // time to happen.
            pumpEvents(200ms);
            // The flag starts as false, so the test also fails if the box never came up and the
            // steps did not run.
            stayedOpen = AboutBox->IsModal() && focused() == name;
        });
        EXPECT_TRUE(stayedOpen) << "Enter in " << name << " closed the box or moved the focus";
    }
}

TEST_F(AboutBoxTest, EscKeepsItOpenAndTheCloseBoxCancels) {
    bool openAfterEsc = false;
    const int closedWith = openWhile([&] {
        press(WXK_ESCAPE);
        pumpEvents(200ms);
        openAfterEsc = AboutBox->IsModal();
        // This asks the window to close in the way its title bar button does, so the box's own
        // close handling decides the return code.
        gtk_window_close(GTK_WINDOW(AboutBox->GetHandle()));
        waitFor([] { return !AboutBox->IsModal(); }, 2s);
    });
    EXPECT_TRUE(openAfterEsc);
    EXPECT_EQ(closedWith, wxID_CANCEL);
}

TEST_F(AboutBoxTest, TabWalksTheControlsInOrderAndWrapsBothWays) {
    // OKButton stands at both ends, so the six Tabs sent for seven entries include the step that
    // wraps round. The button takes part although the panel covers it.
    const std::vector<std::string> cycle = {"OKButton", "Edit2",   "Edit1",   "Memo1",
                                            "Memo2",    "BitBtn1", "OKButton"};
    std::vector<std::string> forward, backward;
    openWhile([&] {
        forward.push_back(focused());
        for (size_t step = 1; step < cycle.size(); ++step) {
            press(WXK_TAB);
            forward.push_back(focused());
        }
        // The way back starts where the way forward ended, which is why the expected list is
        // simply the cycle reversed.
        backward.push_back(focused());
        for (size_t step = 1; step < cycle.size(); ++step) {
            press(WXK_TAB, wxMOD_SHIFT);
            backward.push_back(focused());
        }
    });
    EXPECT_EQ(forward, cycle);
    EXPECT_EQ(backward, std::vector<std::string>(cycle.rbegin(), cycle.rend()));
    // Tab in the read-only memos moved on instead of going into their text.
    for (const char* name : {"Memo1", "Memo2"}) {
        EXPECT_EQ(findControl<wxTextCtrl>(*AboutBox, name).GetValue().Find('\t'), wxNOT_FOUND) << name;
    }
}

TEST_F(AboutBoxTest, FirstShowingIsCentredAndLaterOnesComeBackWhereItWasClosed) {
    const wxRect screen = wxDisplay(static_cast<unsigned>(wxDisplay::GetFromWindow(form))).GetGeometry();
    wxRect firstFrame;
    const int closedWith = openWhile([&] {
        // The outer frame as the window manager has drawn it, title bar included.
        GdkRectangle frame;
        gdk_window_get_frame_extents(gtk_widget_get_window(AboutBox->GetHandle()), &frame);
        firstFrame = wxRect(frame.x, frame.y, frame.width, frame.height);
        AboutBox->Move(100, 120);
        // The window manager carries out the move in its own time, so the new position is waited
        // for before the pointer follows.
        waitFor([] { return AboutBox->GetPosition() == wxPoint(100, 120); });
        // The box has moved away from where openWhile put the pointer, and Enter reaches it only
        // with the pointer over it.
        wxUIActionSimulator().MouseMove(wxPoint(100, 120) + wxPoint(20, 20));
        pumpEvents(100ms);
        press(WXK_RETURN);
        waitFor([] { return !AboutBox->IsModal(); }, 2s);
    });
    EXPECT_EQ(closedWith, wxID_OK);
    // The whole frame is centred, not just the client area. A frame of 400 by 360 on a 1920 by
    // 1080 screen at (0, 0) would start at (760, 360).
    EXPECT_EQ(firstFrame.GetPosition(), screen.GetPosition() + (screen.GetSize() - firstFrame.GetSize()) / 2);

    wxPoint secondPlace;
    std::string secondFocus;
    // These steps only look and do not close the box, so openWhile ends it itself and its return
    // code is of no interest.
    openWhile([&] {
        secondPlace = AboutBox->GetPosition();
        secondFocus = focused();
    });
    EXPECT_EQ(secondPlace, wxPoint(100, 120));
    EXPECT_EQ(secondFocus, "OKButton");
}

TEST_F(AboutBoxTest, TheCoveredOKButtonCannotBeClicked) {
    int okButtonClicks = 0;
    control("OKButton").Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        ++okButtonClicks;
        // Skip passes the event on to the box's own handling, so counting does not swallow a click
        // that should close the box.
        event.Skip();
    });
    // Twice, as GTK raises a button's input window each time it is mapped.
    for (int showing = 0; showing < 2; ++showing) {
        bool stillOpen = false;
        openWhile([&] {
            wxUIActionSimulator mouse;
            // The offsets lie near the top left corner, at the middle and near the bottom right
            // corner of a button of 75 by 25, so a gap in the cover at any of the three would
            // show.
            for (const wxPoint& offset : {wxPoint(2, 2), wxPoint(37, 12), wxPoint(72, 22)}) {
                mouse.MouseMove(control("OKButton").GetScreenPosition() + offset);
                pumpEvents(50ms);
                mouse.MouseClick();
                pumpEvents(100ms);
            }
            stillOpen = AboutBox->IsModal();
        });
        EXPECT_TRUE(stillOpen) << "showing " << showing;
    }
    EXPECT_EQ(okButtonClicks, 0);
}

}  // namespace
