// How much a palette click costs on a long script compared with an empty one. The append must not
// copy the whole text, so the ratio should stay near 1.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "shell/main_window.h"
#include "tests/support/toolkit_only.h"
#include "web_engine/browser_engine.h"

namespace {

constexpr int scriptLines = 200000;
constexpr int clicksPerRound = 200;
constexpr int rounds = 7;

void click(wxWindow& button) {
    wxCommandEvent clicked(wxEVT_BUTTON, button.GetId());
    clicked.SetEventObject(&button);
    button.ProcessWindowEvent(clicked);
}

// Median time of one click, in microseconds, with the editor reset to `script` before each round.
double medianClickMicroseconds(TForm1& form, const wxString& script) {
    auto& memo = *dynamic_cast<wxTextCtrl*>(form.FindWindow("Memo1"));
    auto& tab = *form.FindWindow("Button6");
    std::vector<double> perClick;
    for (int round = 0; round < rounds; ++round) {
        memo.ChangeValue(script);
        wxYield();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < clicksPerRound; ++i) click(tab);
        wxYield();
        const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
        perClick.push_back(elapsed.count() / clicksPerRound);
    }
    std::nth_element(perClick.begin(), perClick.begin() + rounds / 2, perClick.end());
    return perClick[rounds / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const ToolkitOnly toolkit(argc, argv);
    {
        BrowserEngine engine;
        auto* form = new TForm1(engine);
        form->Show();
        wxYield();

        wxString longScript;
        for (int line = 0; line < scriptLines; ++line) longScript << "Tai-Random[a:5-15]\n";

        const double empty = medianClickMicroseconds(*form, "");
        const double full = medianClickMicroseconds(*form, longScript);
        std::printf("click on an empty script:        %8.1f us\n", empty);
        std::printf("click on a %d-line script:   %8.1f us\n", scriptLines, full);
        std::printf("ratio long / empty:              %8.2f\n", full / empty);
        form->Destroy();
        wxYield();
    }
    return 0;
}
