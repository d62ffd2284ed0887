#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include <string>

#include "about/about_box_native.h"
#include "look/gtk_widgets.h"
#include "shell/guarded_callback.h"

namespace {

constexpr char glyphSpacingKey[] = "mirunea-glyph-spacing";

// The box GTK has put glyph and caption in, inside the button's alignment.
void spaceGlyph(GtkWidget* button) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(button));
    if (GTK_IS_BIN(child)) child = gtk_bin_get_child(GTK_BIN(child));
    if (GTK_IS_BOX(child)) {
        gtk_box_set_spacing(GTK_BOX(child),
                            GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), glyphSpacingKey)));
    }
}

void spaceGlyphAgain(GtkWidget* button, gpointer) {
    spaceGlyph(button);
}

}  // namespace

void setGlyphSpacing(wxButton& button, int pixels) {
    // GTK sets the spacing again from its style on every style change, so it is set after each.
    GtkWidget* widget = button.GetHandle();
    g_object_set_data(G_OBJECT(widget), glyphSpacingKey, GINT_TO_POINTER(pixels));
    g_signal_connect_after(widget, "style-updated", G_CALLBACK(guarded<spaceGlyphAgain>), nullptr);
    spaceGlyph(widget);
}

void showFlat(wxTextCtrl& edit) {
    addWidgetStyle(edit.GetHandle(),
                   "entry { padding: 0; border: none; border-radius: 0; box-shadow: none; min-height: 0; "
                   "background-image: none; background-color: " +
                       edit.GetBackgroundColour().GetAsString(wxC2S_CSS_SYNTAX).ToStdString() + "; }");
}

void useCharacterHeightLines(wxTextCtrl& memo) {
    // The stand-in fonts round ascent and descent up separately when metrics are hinted, a pixel more per
    // line.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    gtk_widget_set_font_options(GTK_WIDGET(textViewOf(memo)), options);
    cairo_font_options_destroy(options);
}
