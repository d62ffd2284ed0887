#pragma once

#include <string_view>

// The application title: the caption of every error box.
inline constexpr std::string_view applicationTitle = "ミルネア";

// Shows one error as the program's modal error box and returns when the user has closed it.
void showErrorBox(std::string_view message);

// Shows a warning about something that worked only in part; returns when the user has closed it.
void showWarningBox(std::string_view message);

// Reports the exception being handled; call it only from inside a catch block. A silent abort shows
// nothing; any other error of the standard exception family shows the error box.
void reportCurrentError();
