#pragma once

class wxMenu;

// Closes whatever drop-down of the menu's bar is open, as a click outside it would.
void closeDropDowns(wxMenu& menu);

// Opens the menu's drop-down from the menu bar, as Alt with its access letter does.
void openDropDown(wxMenu& menu);
