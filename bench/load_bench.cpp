// Loading a large script into the editor, against setting the same text into a bare text control in the
// same run. Usage: load_bench [megabytes]  (default 20)
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench_toolkit.h"
#include "browser_engine.h"
#include "editor_text.h"
#include "main_window.h"
#include "mirunea/palette.h"
#include "mirunea/script_file.h"

namespace {

constexpr int runs = 5;

// A script of about `bytes` bytes: headers and palette lines, Japanese and ASCII, CR LF breaks.
std::string scriptText(std::size_t bytes) {
    std::string block;
    for (auto line : mirunea::headerTemplate) block.append(line).append("\n");
    for (const auto& command : mirunea::paletteCommands) block.append(command.line).append("\n");
    std::string text;
    while (text.size() < bytes) text += block;
    return text;
}

double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    wxYield();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20;
    const BenchToolkit toolkit(argv[0]);
    {
        const auto path = std::filesystem::temp_directory_path() / "mirunea_load_bench.txt";
        const std::string text = scriptText(megabytes * 1024 * 1024);
        mirunea::saveScript(path, text);
        const auto fileSize = std::filesystem::file_size(path);

        BrowserEngine engine;
        auto* form = new TForm1(engine);
        form->Show();
        auto* memo = dynamic_cast<wxTextCtrl*>(form->FindWindow("Memo1"));

        auto* bareFrame = new wxFrame(nullptr, wxID_ANY, "bare");
        auto* bare = new wxTextCtrl(bareFrame, wxID_ANY, "", wxPoint(0, 0), wxSize(217, 349),
                                    wxTE_MULTILINE | wxTE_DONTWRAP | wxHSCROLL | wxVSCROLL);
        bareFrame->Show();
        wxYield();

        std::vector<double> ours, floor;
        for (int run = 0; run < runs; ++run) {
            replaceEditorText(*memo, "");
            bare->ChangeValue("");
            wxYield();
            ours.push_back(seconds([&] {
                const auto loaded = mirunea::loadScript(path, fileSize);
                replaceEditorText(*memo, loaded.text);
            }));
            floor.push_back(seconds([&] { bare->ChangeValue(wxString::FromUTF8(text)); }));
        }
        const double oursMedian = median(ours), floorMedian = median(floor);
        std::printf("file: %.1f MB\n", static_cast<double>(fileSize) / 1e6);
        std::printf("load into the editor:           %7.3f s\n", oursMedian);
        std::printf("set into a bare text control:   %7.3f s\n", floorMedian);
        std::printf("ratio:                          %7.2f\n", oursMedian / floorMedian);

        bareFrame->Destroy();
        form->Destroy();
        wxYield();
        std::filesystem::remove(path);
    }
    return 0;
}
