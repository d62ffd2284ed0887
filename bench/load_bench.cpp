// Loading a large script into the editor, against setting the same text into a bare GTK text view and
// drawing it once, in the same run. Also how soon the window answers input after the load, and the
// process's peak memory.
// Usage: load_bench [lines|stray] [megabytes]
//   lines (default, 20 MB): a script of header and palette lines, Japanese and ASCII
//   stray (default 32 MiB): lines as long as the editor takes, of bytes that start no character: the
//   editor's worst case, without
//   the bare view
#include <gtk/gtk.h>
#include <sys/resource.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/script/palette.h"
#include "core/script_file/script_file.h"
#include "editor/script_editor.h"
#include "look/gtk_widgets.h"
#include "tests/support/toolkit_only.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string scriptFile(std::size_t bytes) {
    std::string block;
    for (auto line : mirunea::headerTemplate) block.append(line).append("\n");
    for (const auto& command : mirunea::paletteCommands) block.append(command.line).append("\n");
    std::string text;
    while (text.size() < bytes) text += block;
    return mirunea::scriptToSave(text).bytes;
}

std::string strayBytesFile(std::size_t bytes) {
    const std::string line = std::string(ScriptEditor::longestLine, '\x80') + "\r\n";
    std::string text;
    while (text.size() + line.size() <= bytes) text += line;
    return text;
}

// Runs the toolkit's loop until the view has drawn once since the call.
void waitForDraw(GtkWidget* view) {
    bool drawn = false;
    const auto onDraw = +[](GtkWidget*, cairo_t*, gpointer drawnFlag) -> gboolean {
        *static_cast<bool*>(drawnFlag) = true;
        return FALSE;
    };
    const gulong handler = g_signal_connect_after(view, "draw", G_CALLBACK(onDraw), &drawn);
    gtk_widget_queue_draw(view);
    while (!drawn) g_main_context_iteration(nullptr, TRUE);
    g_signal_handler_disconnect(view, handler);
}

// Time until the loop dispatches a source of input's priority, that is, until a key press would be
// handled; and the longest gap between such dispatches while the view lays out the rest in the
// background, over `watch` seconds.
struct Responsiveness {
    double firstAnswer = 0, longestGap = 0, backgroundWork = 0;
};

Responsiveness watchResponsiveness(double watchSeconds) {
    struct Probe {
        Clock::time_point start = Clock::now(), last = Clock::now();
        double first = -1, longestGap = 0;
    } probe;
    const auto tick = +[](gpointer data) -> gboolean {
        auto* p = static_cast<Probe*>(data);
        const auto now = Clock::now();
        if (p->first < 0) p->first = std::chrono::duration<double>(now - p->start).count();
        p->longestGap = std::max(p->longestGap, std::chrono::duration<double>(now - p->last).count());
        p->last = now;
        return G_SOURCE_CONTINUE;
    };
    const guint source = g_timeout_add_full(G_PRIORITY_DEFAULT, 10, tick, &probe, nullptr);
    // The view lays out what is not on screen at a lower priority than input; done when the loop is idle.
    bool idle = false;
    const auto onIdle = +[](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
    };
    g_idle_add_full(G_PRIORITY_LOW, onIdle, &idle, nullptr);
    const auto start = Clock::now();
    while (!idle && secondsSince(start) < watchSeconds) g_main_context_iteration(nullptr, TRUE);
    Responsiveness result{probe.first, probe.longestGap, idle ? secondsSince(start) : -1};
    g_source_remove(source);
    return result;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc > 1 ? argv[1] : "lines";
    const bool stray = kind == "stray";
    const std::size_t megabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : stray ? 32 : 20;
    const ToolkitOnly toolkit(argc, argv);

    const auto path = std::filesystem::temp_directory_path() / "mirunea_load_bench.txt";
    {
        const std::size_t bytes = megabytes * 1024 * 1024;
        std::ofstream(path, std::ios::binary) << (stray ? strayBytesFile(bytes) : scriptFile(bytes));
    }
    const auto fileSize = std::filesystem::file_size(path);

    // The bare view first, so the editor's peak memory does not hide in its figure. The worst case is
    // measured on its own: time and memory, without a baseline that doubles both.
    double bareSeconds = 0;
    if (!stray) {
        const std::string text = mirunea::loadScript(path, ScriptEditor::largestFile).text;
        GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(window), 217, 349);
        GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
        GtkWidget* view = gtk_text_view_new();
        gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_NONE);
        gtk_container_add(GTK_CONTAINER(scrolled), view);
        gtk_container_add(GTK_CONTAINER(window), scrolled);
        gtk_widget_show_all(window);
        waitForDraw(view);
        const auto start = Clock::now();
        gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), text.data(),
                                 static_cast<gint>(text.size()));
        waitForDraw(view);
        bareSeconds = secondsSince(start);
        gtk_widget_destroy(window);
    }
    const double peakBefore = peakMegabytes();

    auto* frame = new wxFrame(nullptr, wxID_ANY, "editor");
    auto* control = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(0, 0), wxSize(217, 349),
                                   wxTE_MULTILINE | wxTE_DONTWRAP | wxHSCROLL | wxVSCROLL);
    frame->Show();
    GtkWidget* view = GTK_WIDGET(textViewOf(*control));
    double fileSeconds = 0, editorSeconds = 0;
    Responsiveness afterLoad;
    {
        ScriptEditor editor(*control);
        waitForDraw(view);
        const auto start = Clock::now();
        const auto script = mirunea::loadScript(path, ScriptEditor::largestFile);
        fileSeconds = secondsSince(start);
        const auto intoEditor = Clock::now();
        editor.Load(script.text);
        waitForDraw(view);
        editorSeconds = secondsSince(intoEditor);
        afterLoad = watchResponsiveness(300);
    }
    frame->Destroy();
    wxYield();
    std::filesystem::remove(path);

    std::printf("file: %.1f MB of %s\n", static_cast<double>(fileSize) / 1e6,
                stray ? "stray bytes" : "script lines");
    if (!stray) std::printf("bare text view, set text and first draw:  %8.3f s\n", bareSeconds);
    std::printf("editor, load and first draw:              %8.3f s", editorSeconds);
    if (!stray) std::printf("   ratio %.2f", editorSeconds / bareSeconds);
    std::printf("\n");
    std::printf("  before it, reading and decoding the file: %6.3f s\n", fileSeconds);
    std::printf("window answers input again after the load: %7.3f s\n", afterLoad.firstAnswer);
    std::printf("longest wait for input while laid out:    %8.3f s\n", afterLoad.longestGap);
    std::printf("layout of the rest, in the background:    %8.3f s%s\n", afterLoad.backgroundWork,
                afterLoad.backgroundWork < 0 ? " (not done in 300 s)" : "");
    std::printf("peak memory: %.0f MB (%.0f MB before the editor's load)\n", peakMegabytes(), peakBefore);
    return 0;
}
