#pragma once

#include <gtk/gtk.h>
#include <wx/textctrl.h>

#include <string>

// Reaching the GTK widgets behind wxWidgets' controls, where the toolkit's own interface stops short.

// The widget that takes a control's focus: the view inside the scrolled window that wxWidgets wraps a
// multi-line text control in, else the control's own widget.
inline GtkWidget* focusWidgetOf(const wxWindow& control) {
    GtkWidget* widget = control.GetHandle();
    return GTK_IS_SCROLLED_WINDOW(widget) ? gtk_bin_get_child(GTK_BIN(widget)) : widget;
}

// The text view of a multi-line text control.
inline GtkTextView* textViewOf(const wxTextCtrl& editor) {
    return GTK_TEXT_VIEW(focusWidgetOf(editor));
}

// Adds CSS for one widget, above the style wxWidgets gives each control for its colours.
inline void addWidgetStyle(GtkWidget* widget, const std::string& css) {
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    g_object_unref(provider);
}
