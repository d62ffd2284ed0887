#pragma once

// The layouts name the Japanese Windows fonts "ＭＳ Ｐゴシック" and "ＭＳ Ｐ明朝". Where the machine lacks
// them, the proportional IPA fonts (close in metrics) stand in for them, for every window of the process.
void substituteWindowsFonts();
