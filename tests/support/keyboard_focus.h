#pragma once

class wxWindow;

// Without a window manager nobody gives a window the keyboard; a program driving one takes it, as a
// click would, once the window can have it: a window manager maps it a while after the toolkit has
// shown it.
void takeKeyboardFocus(wxWindow& toplevel);
