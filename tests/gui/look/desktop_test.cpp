// What the user's desktop must not change: the fonts every control is drawn in, and the locale the
// program's own work runs in; and what it must change: the toolkit's own strings.
#include <fontconfig/fontconfig.h>
#include <gtk/gtk.h>
#include <pango/pangofc-font.h>
#include <wx/fontutil.h>
#include <wx/statbmp.h>
#include <wx/stockitem.h>

#include <clocale>
#include <string>

#include "about/about_box.h"
#include "look/font_substitution.h"
#include "shell/main_window.h"
#include "tests/gui/gui_test_support.h"

namespace {

// The font file the toolkit really draws the control's text with, and the style it draws it in.
struct DrawnFont {
    std::string file;
    PangoWeight weight;
    PangoStyle style;
};

DrawnFont drawnFont(const wxWindow& control) {
    PangoContext* context = gtk_widget_get_pango_context(control.GetHandle());
    PangoFont* font = pango_context_load_font(context, control.GetFont().GetNativeFontInfo()->description);
    DrawnFont drawn{};
    FcChar8* path = nullptr;
    if (PANGO_IS_FC_FONT(font) && FcPatternGetString(pango_fc_font_get_pattern(PANGO_FC_FONT(font)), FC_FILE,
                                                     0, &path) == FcResultMatch) {
        drawn.file = reinterpret_cast<const char*>(path);
    }
    PangoFontDescription* description = pango_font_describe(font);
    drawn.weight = pango_font_description_get_weight(description);
    drawn.style = pango_font_description_get_style(description);
    pango_font_description_free(description);
    g_object_unref(font);
    return drawn;
}

class DesktopTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        about = new TAboutBox();
    }
    void TearDown() override {
        about->Destroy();
        MainWindowTest::TearDown();
    }

    // Every control with text in the window, however deeply placed.
    static void forEachTextControl(wxWindow& parent, const std::function<void(wxWindow&)>& check) {
        for (wxWindow* child : parent.GetChildren()) {
            if (dynamic_cast<wxControl*>(child) != nullptr &&
                dynamic_cast<wxStaticBitmap*>(child) == nullptr) {
                check(*child);
            }
            forEachTextControl(*child, check);
        }
    }

    TAboutBox* about = nullptr;
};

TEST_F(DesktopTest, EveryControlIsDrawnInTheStandInOfItsWindowsFont) {
    const std::string gothic = fontFileOfFamily("IPAPGothic"), mincho = fontFileOfFamily("IPAPMincho");
    ASSERT_FALSE(gothic.empty());
    ASSERT_FALSE(mincho.empty());
    int checked = 0;
    for (wxWindow* window : {static_cast<wxWindow*>(form), static_cast<wxWindow*>(about)}) {
        forEachTextControl(*window, [&](wxWindow& control) {
            ++checked;
            const DrawnFont drawn = drawnFont(control);
            const bool title = window == form && control.GetName() == "Label2";
            EXPECT_EQ(drawn.file, title ? mincho : gothic) << control.GetName();
            if (title) {
                EXPECT_EQ(drawn.weight, PANGO_WEIGHT_BOLD);
                // The stand-in has no italic face of its own, so the slant is drawn as an oblique.
                EXPECT_NE(drawn.style, PANGO_STYLE_NORMAL);
            }
        });
    }
    EXPECT_GE(checked, 30);
}

TEST_F(DesktopTest, ToolkitStringsFollowTheUsersLanguageWhileTheProgramsWorkStaysInC) {
    const std::string cancel = g_dgettext("gtk30", "_Cancel");
    const wxString stockCancel = wxGetStockLabel(wxID_CANCEL);
    if (japaneseLocale()) {
        EXPECT_NE(cancel, "_Cancel");
        EXPECT_NE(stockCancel, "&Cancel");
    } else {
        EXPECT_EQ(cancel, "_Cancel");
        EXPECT_EQ(stockCancel, "&Cancel");
    }
    for (int category : {LC_CTYPE, LC_NUMERIC, LC_COLLATE, LC_TIME}) {
        EXPECT_STREQ(std::setlocale(category, nullptr), "C") << "category " << category;
    }
}

}  // namespace
