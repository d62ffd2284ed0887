#include <gtk/gtk.h>
#include <wx/menu.h>
#include <wx/window.h>

#include "shell/menu_drop_down.h"

namespace {

// The menu bar that holds the menu's item.
GtkMenuShell* menuBarOf(const wxMenu& menu) {
    return GTK_MENU_SHELL(gtk_widget_get_parent(menu.m_owner));
}

}  // namespace

void clickBeforeDropDownShows(wxWindow& window, std::function<void()> click) {
    // A modal dialog run from inside the opening drop-down leaves GTK's menu code with a stale state.
    window.CallAfter(std::move(click));
}

void closeDropDowns(wxMenu& menu) {
    gtk_menu_shell_deactivate(menuBarOf(menu));
}

void openDropDown(wxMenu& menu) {
    gtk_menu_shell_deactivate(menuBarOf(menu));
    gtk_widget_mnemonic_activate(menu.m_owner, FALSE);
}
