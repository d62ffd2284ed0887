/*
 * Checks the main window's fixed layout against tables of design coordinates and captions:
 * geometry, label widths, fonts, starting contents and menus. The expected places and sizes go
 * through scaledToDesktop before they are compared, so the tables hold unscaled units and the same
 * numbers serve at different text scales. One helper compares the control rectangles, both for the
 * window as first built and again after it is resized. The checks for clipped text ask GTK what a
 * widget needs, since a correct rectangle does not prove that its caption fits.
 */
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/stattext.h>

#include <string>

#include "core/script/palette.h"
#include "shell/main_window.h"
#include "tests/gui/gui_test_support.h"

namespace {

using MainWindowLayoutTest = MainWindowTest;

// One expected control, found by its window name. The rect is in unscaled design units, and a null
// caption means that the control has no label to compare.
struct Placement {
    const char* name;
    wxRect rect;
    const char* caption;
};

// Places in the client area; the browser pane is the slot that holds the web view.
const Placement controls[] = {
    {"BrowserPane_container", {0, 24, 469, 353}, nullptr},
    {"Memo1", {472, 4, 217, 349}, nullptr},
    {"Button1", {472, 356, 75, 21}, "ヘッダ追加"},
    {"Button2", {4, 380, 75, 25}, "Tai-Open"},
    {"Edit1", {44, 0, 369, 20}, nullptr},
    {"Button3", {552, 356, 57, 21}, "保存"},
    {"Button4", {412, 0, 57, 21}, "ＵＲＬ読込"},
    {"Button5", {612, 356, 61, 21}, "読込"},
    {"Button6", {84, 380, 75, 25}, "Tab"},
    {"Button7", {164, 380, 75, 25}, "AltEnter"},
    {"Button8", {244, 380, 75, 25}, "ShiftTab"},
    {"Button9", {324, 380, 75, 25}, "Space"},
    {"Button10", {4, 408, 75, 25}, "↓キー"},
    {"Button11", {84, 408, 75, 25}, "Tai-ID"},
    {"Button12", {164, 408, 75, 25}, "Tai-Pass"},
    {"Button13", {244, 408, 75, 25}, "Tai-Random"},
    {"Button14", {324, 408, 75, 25}, "Tai-GetText"},
    {"Button15", {404, 380, 75, 25}, "Tai-mail"},
    {"Button16", {404, 408, 75, 25}, "wait"},
};

// Zero width and height here mean "not fixed": only the position is compared, and the size is
// expected to follow the text's own extent.
const Placement labels[] = {
    {"Label1", {4, 4, 0, 0}, "アドレス"},
    {"Label2", {572, 412, 0, 0}, "ミルネア"},
    {"Label3", {644, 420, 0, 0}, "ver 1.10"},
};

// Compares position and size together. The control's name is added to each failure because the
// loop carries on after a mismatch.
void expectControlsInPlace(TForm1& form) {
    for (const auto& control : controls) {
        EXPECT_EQ(findControl(form, control.name).GetRect(), scaledToDesktop(control.rect)) << control.name;
    }
}

TEST_F(MainWindowLayoutTest, WindowHasItsPlaceSizeCaptionAndFrame) {
    // The position is compared unscaled, unlike the client size below.
    EXPECT_EQ(form->GetPosition(), wxPoint(192, 107));
    // 861 x 543 at a text scale of 1.25.
    EXPECT_EQ(form->GetClientSize(), scaledToDesktop(wxSize(689, 434)));
    EXPECT_EQ(form->GetTitle(), wxString::FromUTF8("ミルネア"));
    EXPECT_TRUE(form->HasFlag(wxRESIZE_BORDER));
    EXPECT_TRUE(form->HasFlag(wxMINIMIZE_BOX));
    EXPECT_FALSE(form->HasFlag(wxMAXIMIZE_BOX));
}

TEST_F(MainWindowLayoutTest, EveryControlHasItsPlaceSizeAndCaption) {
    expectControlsInPlace(*form);
    for (const auto& control : controls) {
        if (control.caption != nullptr) {
            EXPECT_EQ(findControl(*form, control.name).GetLabel(), wxString::FromUTF8(control.caption))
                << control.name;
        }
    }
    // Ties the palette table to the buttons: a caption changed on one side alone fails here. The
    // length is passed explicitly, so the caption needs no terminating null.
    for (const auto& command : mirunea::paletteCommands) {
        EXPECT_EQ(findControl(*form, std::string(command.control)).GetLabel(),
                  wxString::FromUTF8(command.caption.data(), command.caption.size()));
    }
}

TEST_F(MainWindowLayoutTest, ButtonsAndEditBoxesFitTheirCaptionsUnclipped) {
    for (const auto& control : controls) {
        wxWindow& window = findControl(*form, control.name);
        const bool button = dynamic_cast<wxButton*>(&window) != nullptr;
        // The std::string makes this a comparison of contents; two bare char pointers would
        // compare addresses.
        if (!button && control.name != std::string("Edit1")) continue;
        // wxWidgets pads a button's best size to its default button size; GTK's own need is what clips.
        gint minimum = 0, natural = 0;
        gtk_widget_get_preferred_height(window.GetHandle(), &minimum, &natural);
        EXPECT_LE(natural, window.GetSize().y) << control.name;
        if (!button) continue;
        // The caption's label gets at least the width its text needs.
        GtkWidget* label = gtk_bin_get_child(GTK_BIN(window.GetHandle()));
        while (GTK_IS_BIN(label)) label = gtk_bin_get_child(GTK_BIN(label));
        // The loop above goes down through nested single-child containers. An empty one gives
        // null, which is no label, so the test stops here before measuring it.
        ASSERT_TRUE(GTK_IS_LABEL(label)) << control.name;
        gtk_widget_get_preferred_width(label, &minimum, &natural);
        EXPECT_LE(natural, gtk_widget_get_allocated_width(label)) << control.name << "'s caption is cut";
    }
}

TEST_F(MainWindowLayoutTest, LabelsStandAtTheirPlacesSizedToTheirCaptions) {
    for (const auto& label : labels) {
        auto& text = findControl<wxStaticText>(*form, label.name);
        EXPECT_EQ(text.GetPosition(), scaledToDesktop(label.rect).GetPosition()) << label.name;
        EXPECT_EQ(text.GetLabel(), wxString::FromUTF8(label.caption)) << label.name;
        // A label must be neither cut nor padded: its size is exactly what its text measures in
        // its own font.
        EXPECT_EQ(text.GetSize(), text.GetTextExtent(text.GetLabel())) << label.name;
        gint minimum = 0, natural = 0;
        gtk_widget_get_preferred_width(text.GetHandle(), &minimum, &natural);
        EXPECT_LE(natural, text.GetSize().GetWidth()) << label.name << " would be clipped";
    }
    // Each label ends before the control it stands beside.
    EXPECT_LE(findControl(*form, "Label1").GetRect().GetRight(), findControl(*form, "Edit1").GetPosition().x);
    // GetRight is the last column inside the rectangle, so a strict "less than" leaves the two
    // labels no shared column. In design units Label2 has 644 - 572 = 72 to fit in.
    EXPECT_LT(findControl(*form, "Label2").GetRect().GetRight(),
              findControl(*form, "Label3").GetPosition().x);
}

// The stand-in fonts draw some captions wider than the Windows fonts they replace; a caption that the
// layout puts near the window's edge must still end inside the client area.
TEST_F(MainWindowLayoutTest, EveryLabelShowsWholeInsideTheClientArea) {
    const wxRect clientArea(wxPoint(0, 0), form->GetClientSize());
    for (const auto& label : labels) {
        auto& text = findControl<wxStaticText>(*form, label.name);
        // Built from the measured text, not the widget's size, so a widget too small for its
        // caption cannot hide an overflow. In design units Label3 starts at 644, which leaves 45
        // of the 689 for its text.
        const wxRect drawn(text.GetPosition(), text.GetTextExtent(text.GetLabel()));
        EXPECT_TRUE(clientArea.Contains(drawn)) << label.name << " is drawn at " << drawn.x << "," << drawn.y
                                                << " " << drawn.width << "x" << drawn.height;
    }
    // As wide as the Windows font draws it.
    EXPECT_LE(findControl(*form, "Label3").GetSize().GetWidth(), scaledToDesktop(40));
}

TEST_F(MainWindowLayoutTest, FontsAreTheNamedJapaneseFontsAtTheirPixelHeights) {
    const wxFont windowFont = findControl(*form, "Memo1").GetFont();
    EXPECT_EQ(windowFont.GetFaceName(), wxString::FromUTF8("ＭＳ Ｐゴシック"));
    // Points become pixels at 96 per inch: 9 points * 96 / 72 = 12.
    EXPECT_DOUBLE_EQ(windowFont.GetFractionalPointSize() * 96 / 72, 12.0);
    EXPECT_EQ(findControl(*form, "Button6").GetFont(), windowFont);

    const wxFont titleFont = findControl(*form, "Label2").GetFont();
    EXPECT_EQ(titleFont.GetFaceName(), wxString::FromUTF8("ＭＳ Ｐ明朝"));
    // 21 pixels are 15.75 points, so the size has to be read as a fraction; a whole number of
    // points could not match.
    EXPECT_DOUBLE_EQ(titleFont.GetFractionalPointSize() * 96 / 72, 21.0);
    EXPECT_EQ(titleFont.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(titleFont.GetStyle(), wxFONTSTYLE_ITALIC);
}

TEST_F(MainWindowLayoutTest, EditorAndAddressBoxStartEmpty) {
    EXPECT_TRUE(memo().IsEmpty());
    EXPECT_TRUE(address().IsEmpty());
    EXPECT_TRUE(memo().IsMultiLine());
    EXPECT_TRUE(memo().HasFlag(wxTE_DONTWRAP));
    EXPECT_TRUE(memo().IsEditable());
}

TEST_F(MainWindowLayoutTest, MenuBarHasTheFileAndHelpMenus) {
    wxMenuBar* menuBar = form->GetMenuBar();
    ASSERT_NE(menuBar, nullptr);
    ASSERT_EQ(menuBar->GetMenuCount(), 2u);
    // The label is compared with its "&", so the access key is checked along with the text.
    EXPECT_EQ(menuBar->GetMenuLabel(0), wxString::FromUTF8("ファイル(&F)"));
    EXPECT_EQ(menuBar->GetMenuLabel(1), wxString::FromUTF8("ヘルプ(&H)"));

    const char* fileItems[] = {"読み込み(&O)", "保存(&S)", "終了(&X)"};
    wxMenu* fileMenu = menuBar->GetMenu(0);
    // Separators count as items too, so a count of three also rules them out.
    ASSERT_EQ(fileMenu->GetMenuItemCount(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        wxMenuItem* item = fileMenu->FindItemByPosition(i);
        EXPECT_EQ(item->GetItemLabel(), wxString::FromUTF8(fileItems[i]));
        EXPECT_TRUE(item->IsEnabled());
        EXPECT_EQ(item->GetAccel(), nullptr) << fileItems[i];
    }
    wxMenu* helpMenu = menuBar->GetMenu(1);
    ASSERT_EQ(helpMenu->GetMenuItemCount(), 1u);
    EXPECT_EQ(helpMenu->FindItemByPosition(0)->GetItemLabel(), wxString::FromUTF8("バージョン情報(&A)"));
}

TEST_F(MainWindowLayoutTest, ResizingMovesNoControl) {
    // One size is smaller than the designed 689 x 434 and one larger. At 300 wide, controls such
    // as Memo1 at x = 472 lie outside the window and must still keep their places.
    for (const wxSize size : {wxSize(300, 200), wxSize(1000, 700)}) {
        form->SetClientSize(size);
        ASSERT_TRUE(waitFor([&] { return form->GetClientSize() == size; }));
        // Lets any layout work that follows the size change run first; otherwise a control that
        // moves late would go unnoticed.
        pumpEvents(50ms);
        expectControlsInPlace(*form);
    }
}

}  // namespace
