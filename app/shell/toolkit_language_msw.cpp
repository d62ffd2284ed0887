#include <wx/translation.h>

#include "shell/toolkit_language.h"

void followUserLanguageInToolkitStrings() {
    // The system's own dialogs, buttons and context menus already speak the user's language; wxWidgets'
    // own labels (the progress window's, say) come from its catalogue, built into the program as a
    // resource since nothing is installed beside it. A language without one keeps the English labels.
    auto* translations = new wxTranslations();
    translations->SetLoader(new wxResourceTranslationsLoader());
    translations->SetLanguage(wxLANGUAGE_DEFAULT);
    translations->AddStdCatalog();
    wxTranslations::Set(translations);
}
