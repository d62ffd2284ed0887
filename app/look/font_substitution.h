#pragma once

#include <string>

// The layouts name the Japanese Windows fonts "ＭＳ Ｐゴシック" and "ＭＳ Ｐ明朝". Where the machine lacks
// them, the proportional IPA fonts (close in metrics) stand in for them, for every window of the process.
void substituteWindowsFonts();

// The file of the first font of the family that the process's font configuration lists; empty if none.
std::string fontFileOfFamily(const char* family);
