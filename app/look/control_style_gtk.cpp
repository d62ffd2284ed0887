#include <gtk/gtk.h>
#include <wx/window.h>

#include "look/control_style.h"

void useCompactControls() {
    // The default theme pads buttons and entries beyond the layouts' sizes; the layouts need that room
    // for text, and a button's caption must get its whole width.
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider,
                                    "button, entry { min-height: 0; padding-top: 0; padding-bottom: 0; } "
                                    "button { padding-left: 2px; padding-right: 2px; } "
                                    // The menus are drawn in the window font, as a Japanese system's menu
                                    // font is one like it; the desktop's own font would pick its Japanese
                                    // characters by the user's language and change the menu bar's height.
                                    "menubar, menu { font-family: \"ＭＳ Ｐゴシック\"; font-size: 9pt; }",
                                    -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}
