#include <gtk/gtk.h>
#include <wx/font.h>
#include <wx/fontutil.h>
#include <wx/window.h>

#include "look/rendered_font.h"

double renderedCharacterHeight(const wxWindow& window) {
    // The font the window's own text is laid out with, asked for the size it was really loaded at.
    PangoContext* context = gtk_widget_get_pango_context(window.GetHandle());
    PangoFont* font = pango_context_load_font(context, window.GetFont().GetNativeFontInfo()->description);
    if (font == nullptr) return 0;
    PangoFontDescription* loaded = pango_font_describe_with_absolute_size(font);
    const double pixels = static_cast<double>(pango_font_description_get_size(loaded)) / PANGO_SCALE;
    pango_font_description_free(loaded);
    g_object_unref(font);
    return pixels;
}
