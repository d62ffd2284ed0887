#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

// The shown items of the menu that has popped up (the page's context menu or the program's own), if one
// has.
std::vector<GtkWidget*> poppedUpMenuItems();

// The text of the first label in a widget, e.g. a menu item's.
std::string labelIn(GtkWidget* widget);
