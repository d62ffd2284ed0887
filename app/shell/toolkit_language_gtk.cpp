#include "shell/toolkit_language.h"

#include <libintl.h>
#include <wx/translation.h>

#include <clocale>

void followUserLanguageInToolkitStrings() {
    // Only the messages category: character handling, numbers and collation stay in the "C" locale the
    // toolkit started in, so nothing the program reads or writes changes with the user's locale.
    std::setlocale(LC_MESSAGES, "");
    // The C library's own messages (system error texts) would come out in the "C" locale's ASCII as
    // question marks, so they stay untranslated.
    bindtextdomain("libc", "/nonexistent");
    // wxWidgets' own labels, such as the file dialog's buttons, come from its translation catalogue.
    auto* translations = new wxTranslations();
    translations->SetLanguage(wxLANGUAGE_DEFAULT);
    translations->AddStdCatalog();
    wxTranslations::Set(translations);
}
