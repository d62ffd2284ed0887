#include "browser_pane.h"

#include "browser_engine_gtk.h"
#include "mirunea/exceptions.h"

namespace {

GtkWidget* createWebView(const BrowserEngine& engine) {
    GtkWidget* view = webkit_web_view_new_with_context(engine.native().context);
    if (view == nullptr) throw mirunea::Exception("ブラウザ表示を作成できません");
    return view;
}

}  // namespace

BrowserPane::BrowserPane(wxWindow* parent, const BrowserEngine& engine)
    : wxNativeWindow(parent, wxID_ANY, createWebView(engine)) {}
