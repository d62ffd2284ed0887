#include <wx/font.h>
#include <wx/fontutil.h>
#include <wx/msw/wrapwin.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "look/font_substitution.h"

namespace {

std::uint16_t bigEndian16(const std::vector<unsigned char>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

// Whether one of the family names in the font's own name table (its Windows, UTF-16 records) is the face
// asked for. The system may hand out another font under the asked name (FontSubstitutes, wine's
// replacements), so the name it reports says nothing.
bool drawsTheFontItself(HDC dc, const std::wstring& face) {
    constexpr DWORD nameTable = 'n' | 'a' << 8 | 'm' << 16 | 'e' << 24;
    const DWORD size = GetFontData(dc, nameTable, 0, nullptr, 0);
    if (size == GDI_ERROR || size < 6) return true;
    std::vector<unsigned char> table(size);
    GetFontData(dc, nameTable, 0, table.data(), size);
    const std::size_t count = bigEndian16(table, 2), strings = bigEndian16(table, 4);
    for (std::size_t record = 6; record + 12 <= size && record < 6 + 12 * count; record += 12) {
        constexpr std::uint16_t windowsPlatform = 3, familyName = 1;
        if (bigEndian16(table, record) != windowsPlatform || bigEndian16(table, record + 6) != familyName)
            continue;
        const std::size_t length = bigEndian16(table, record + 8),
                          start = strings + bigEndian16(table, record + 10);
        if (start + length > size) continue;
        std::wstring name;
        for (std::size_t at = start; at + 1 < start + length; at += 2)
            name += static_cast<wchar_t>(bigEndian16(table, at));
        if (name == face) return true;
    }
    return false;
}

}  // namespace

void startReadingFontConfiguration() {
    // The system keeps its fonts ready.
}

void substituteWindowsFonts() {
    // The system has these fonts, or substitutes them itself (FontSubstitutes in the registry).
}

std::string fontFileOfFamily(const char*) {
    // The system keeps no file per family that a program could ask for by name.
    return {};
}

wxFont withWindowsLatinWidths(const wxFont& font) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font.GetHFONT());
    const bool itself = drawsTheFontItself(dc, font.GetFaceName().ToStdWstring());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    if (itself) return font;
    // A font drawn in its place (a system without the Japanese fonts, wine) is narrowed as on Linux.
    wxNativeFontInfo narrowed = *font.GetNativeFontInfo();
    narrowed.lf.lfWidth = static_cast<LONG>(std::lround(metrics.tmAveCharWidth * latinWidthOfWindowsFonts));
    wxFont result(font);
    result.SetNativeFontInfo(narrowed);
    return result;
}
