#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <wx/font.h>
#include <wx/fontutil.h>

#include <string>

#include "look/font_substitution.h"

namespace {

struct StandIn {
    const char* windowsFamily;
    const char* standInFamily;
};

constexpr StandIn standIns[] = {
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},
};

// The stand-in has no narrower face: asked for one, it is drawn narrowed.
std::string narrowingRule(const StandIn& standIn) {
    return std::string(R"(<match target="font"><test name="family"><string>)") + standIn.windowsFamily +
           "</string></test>" +
           R"(<test target="pattern" name="width" compare="less"><const>normal</const></test>)" +
           R"(<edit name="matrix" mode="assign"><times><name>matrix</name><matrix><double>)" +
           std::to_string(latinWidthOfWindowsFonts) +
           "</double><double>0</double><double>0</double><double>1</double></matrix></times></edit></match>";
}

// Adds the stand-in's font file once more as an application font whose only family name is the Windows
// name, so the name is a real, listed family for fontconfig, Pango and wxWidgets alike. Only name: font
// lists put the name of the user's language first, and a Japanese user would otherwise get the stand-in's
// own Japanese name.
void registerUnderWindowsName(FcConfig* config, const StandIn& standIn) {
    const std::string file = fontFileOfFamily(standIn.standInFamily);
    if (file.empty()) return;
    const std::string renameRule =
        std::string(R"(<?xml version="1.0"?><fontconfig><match target="scan">)") +
        R"(<test name="file"><string>)" + file + "</string></test>" +
        R"(<edit name="family" mode="assign_replace"><string>)" + standIn.windowsFamily + "</string></edit>" +
        R"(<edit name="familylang" mode="assign_replace"><string>ja</string></edit>)" + "</match>" +
        narrowingRule(standIn) + "</fontconfig>";
    FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(renameRule.c_str()), FcTrue);
    FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()));
}

}  // namespace

std::string fontFileOfFamily(const char* family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* properties = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, properties);
    std::string file;
    FcChar8* path = nullptr;
    if (fonts != nullptr && fonts->nfont > 0 &&
        FcPatternGetString(fonts->fonts[0], FC_FILE, 0, &path) == FcResultMatch) {
        file = reinterpret_cast<const char*>(path);
    }
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(properties);
    FcPatternDestroy(pattern);
    return file;
}

void startReadingFontConfiguration() {
    // Pango's font map reads it on a thread of its own from its creation.
    pango_cairo_font_map_get_default();
}

void substituteWindowsFonts() {
    // Waits for Pango's thread; fontconfig would otherwise read the configuration a second time here.
    pango_fc_font_map_get_config(PANGO_FC_FONT_MAP(pango_cairo_font_map_get_default()));
    FcConfig* config = FcConfigGetCurrent();
    for (const StandIn& standIn : standIns) {
        if (fontFileOfFamily(standIn.windowsFamily).empty()) registerUnderWindowsName(config, standIn);
    }
    // Pango may already have listed the families while the toolkit started.
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(pango_cairo_font_map_get_default()));
}

wxFont withWindowsLatinWidths(const wxFont& font) {
    wxNativeFontInfo narrowed = *font.GetNativeFontInfo();
    pango_font_description_set_stretch(narrowed.description, PANGO_STRETCH_SEMI_CONDENSED);
    // Set on a copy rather than built from the description, which would keep only what wxFont knows of.
    wxFont result(font);
    result.SetNativeFontInfo(narrowed);
    return result;
}
