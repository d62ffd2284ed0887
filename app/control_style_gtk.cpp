#include <gtk/gtk.h>
#include <wx/window.h>

#include "control_style.h"

void useCompactControls() {
    // The default theme pads buttons and entries beyond 21 pixels; the layouts need that room for text.
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(
        provider, "button, entry { min-height: 0; padding-top: 0; padding-bottom: 0; }", -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}
