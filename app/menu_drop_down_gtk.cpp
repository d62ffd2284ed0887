#include <gtk/gtk.h>
#include <wx/menu.h>

#include "menu_drop_down.h"

namespace {

// The menu bar that holds the menu's item.
GtkMenuShell* menuBarOf(const wxMenu& menu) {
    return GTK_MENU_SHELL(gtk_widget_get_parent(menu.m_owner));
}

}  // namespace

void closeDropDowns(wxMenu& menu) {
    gtk_menu_shell_deactivate(menuBarOf(menu));
}

void openDropDown(wxMenu& menu) {
    gtk_menu_shell_deactivate(menuBarOf(menu));
    gtk_widget_mnemonic_activate(menu.m_owner, FALSE);
}
