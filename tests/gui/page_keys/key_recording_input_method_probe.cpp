// Records keys in the pane of a main window while Japanese is typed into a page's field through
// whatever input method the environment sets up: Tab, "nihongo", Space, Return, Tab; then ends the
// recording with the bar's stop button and prints the script, the field's value and what the bar said.
// Run by the key-recording test under ibus with mozc; see tests/gui/editor/with_input_method.sh.
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <string>
#include <vector>

#include "browser/browser_pane_gtk.h"
#include "core/page_keys/key_recorder.h"
#include "shell/main_window.h"
#include "tests/gui/browser/page_driving.h"
#include "tests/gui/browser/popped_up_menu.h"
#include "tests/support/keyboard_focus.h"
#include "tests/support/recording_http_server.h"
#include "tests/support/toolkit_only.h"
#include "tests/support/window_test_helpers.h"
#include "web_engine/browser_engine.h"

namespace {

BrowserPane& paneOf(wxWindow& form) {
    wxWindow& slot = findControl(form, "BrowserPane_container");
    return *dynamic_cast<BrowserPane*>(slot.GetChildren().GetFirst()->GetData());
}

// Right-clicks the page away from its fields and takes the menu's second item, as the user starts it.
bool startRecording(WebKitWebView* view) {
    GtkWidget* widget = GTK_WIDGET(view);
    wxUIActionSimulator pointer;
    clickRealPointer(widget, wxPoint(gtk_widget_get_allocated_width(widget) - 30,
                                     gtk_widget_get_allocated_height(widget) - 30));
    pointer.MouseDown(wxMOUSE_BTN_RIGHT);
    pumpEvents(50ms);
    pointer.MouseUp(wxMOUSE_BTN_RIGHT);
    std::vector<GtkWidget*> items;
    if (!waitFor([&] { return (items = poppedUpMenuItems()).size() >= 2; }, 5s)) return false;
    if (labelIn(items[1]) != mirunea::KeyRecorder::startLabel) return false;
    clickRealPointer(items[1]);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const ToolkitOnly toolkit(argc, argv);
    {
        RecordingHttpServer server;
        server.serve("/page", {.body = "<!doctype html><meta charset=utf-8><title>ready</title>"
                                       "<input id=name> <input id=next>"});
        BrowserEngine engine;
        auto* form = new TForm1(engine);
        form->Show();
        waitFor([form] { return form->IsShownOnScreen(); }, 5s);
        takeKeyboardFocus(*form);
        auto& address = findControl<wxTextCtrl>(*form, "Edit1");
        auto& editor = findControl<wxTextCtrl>(*form, "Memo1");
        auto& loadButton = findControl<wxButton>(*form, "Button4");
        address.SetValue(server.url("/page"));
        wxCommandEvent clicked(wxEVT_BUTTON, loadButton.GetId());
        clicked.SetEventObject(&loadButton);
        loadButton.ProcessWindowEvent(clicked);

        BrowserPane& pane = paneOf(*form);
        const auto loaded = [&] {
            WebKitWebView* view = BrowserPane::Native::of(pane).view;
            const char* title = view != nullptr ? webkit_web_view_get_title(view) : nullptr;
            return title != nullptr && std::string(title) == "ready" && !webkit_web_view_is_loading(view);
        };
        const PageMessageBar::Widgets& bar = BrowserPane::Native::of(pane).messageBar.widgets();
        bool started = waitFor(loaded, pageTimeout) && startRecording(BrowserPane::Native::of(pane).view);
        started = started &&
                  waitFor([&] { return server.requestsFor("/page").size() == 2 && loaded(); }, pageTimeout);
        // Keys count once the fresh page is quiet.
        waitFor([&] { return std::string(gtk_label_get_text(GTK_LABEL(bar.state))) == "記録中"; },
                pageTimeout);
        std::printf("recording: %s\n", started && gtk_widget_get_visible(bar.state) ? "yes" : "no");

        WebKitWebView* view = BrowserPane::Native::of(pane).view;
        gtk_widget_grab_focus(GTK_WIDGET(view));
        pumpEvents(300ms);
        wxUIActionSimulator keys;
        keys.Char(WXK_TAB);
        pumpEvents(300ms);
        keys.Text("nihongo");
        pumpEvents(500ms);
        keys.Char(WXK_SPACE);
        pumpEvents(500ms);
        keys.Char(WXK_RETURN);
        pumpEvents(500ms);
        keys.Char(WXK_TAB);
        pumpEvents(500ms);
        const std::string field = evaluateIn(view, "document.getElementById('name').value");
        const std::string barText = gtk_label_get_text(GTK_LABEL(bar.text));
        if (gtk_widget_get_visible(bar.stop)) clickRealPointer(bar.stop);

        std::string script = editor.GetValue().utf8_string();
        for (size_t at = 0; (at = script.find('\n', at)) != std::string::npos;) script.replace(at, 1, "|");
        std::printf("field: %s\n", field.c_str());
        std::printf("script: %s\n", script.c_str());
        std::printf("bar: %s\n", barText.c_str());
        std::fflush(stdout);
        form->Destroy();
        wxYield();
    }
    return 0;
}
