#pragma once

#include <gtk/gtk.h>
#include <wx/textctrl.h>

#include <string>

// Reaching the GTK widgets behind wxWidgets' controls, where the toolkit's own interface stops short.

// The text view of a multi-line text control, which wxWidgets wraps in a scrolled window.
inline GtkTextView* textViewOf(const wxTextCtrl& editor) {
    GtkWidget* widget = editor.GetHandle();
    return GTK_TEXT_VIEW(GTK_IS_SCROLLED_WINDOW(widget) ? gtk_bin_get_child(GTK_BIN(widget)) : widget);
}

// Adds CSS for one widget, above the style wxWidgets gives each control for its colours.
inline void addWidgetStyle(GtkWidget* widget, const std::string& css) {
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    g_object_unref(provider);
}
