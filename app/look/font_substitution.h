#pragma once

#include <string>

class wxFont;

// The layouts name the Japanese Windows fonts "ＭＳ Ｐゴシック" and "ＭＳ Ｐ明朝". Where the machine lacks
// them, the proportional IPA fonts (close in metrics) stand in for them, for every window of the process.
void substituteWindowsFonts();

// Starts reading the machine's font configuration in the background, before the toolkit starts, so that
// it is ready by the time substituteWindowsFonts needs it.
void startReadingFontConfiguration();

// The file of the first font of the family that the process's font configuration lists; empty if none.
std::string fontFileOfFamily(const char* family);

// The stand-ins draw half-width letters, digits and signs wider than the Windows fonts: the layouts'
// "ver 1.10" is 40 pixels wide there, 47 in IPAPGothic, and would run past the main window's edge. The
// font for a caption of those alone, at the Windows font's widths; the font itself where the system draws
// the Windows font.
wxFont withWindowsLatinWidths(const wxFont& font);
inline constexpr double latinWidthOfWindowsFonts = 0.85;
