#pragma once

#include <functional>

class wxMenu;
class wxWindow;

// Runs a menu bar item's click as its drop-down opens, before the drop-down shows. Where the toolkit
// cannot run a modal dialog inside the opening, the click runs once the opening is over, between
// closeDropDowns and openDropDown, which then show the drop-down again.
void clickBeforeDropDownShows(wxWindow& window, std::function<void()> click);

// Closes whatever drop-down of the menu's bar is open, as a click outside it would.
void closeDropDowns(wxMenu& menu);

// Opens the menu's drop-down from the menu bar, as Alt with its access letter does.
void openDropDown(wxMenu& menu);
