// Types "nihongo", Space, Return with real key presses into the script editor and then into the address
// box of a main window, through whatever input method the environment sets up, and prints what each
// control holds afterwards and whether the pre-edit text was drawn inside the editor at its caret.
// Run by the input-method test under ibus with mozc; see with_input_method.sh.
#include <gtk/gtk.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdio>

#include "look/gtk_widgets.h"
#include "shell/main_window.h"
#include "tests/support/keyboard_focus.h"
#include "tests/support/toolkit_only.h"
#include "tests/support/toolkit_wait.h"
#include "web_engine/browser_engine.h"

namespace {

// The screen pixels of the editor's first line, right of its caret, where an inline pre-edit appears.
GdkPixbuf* caretLinePixels(wxTextCtrl& editor) {
    GtkTextView* view = textViewOf(editor);
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
    GtkTextIter caret;
    gtk_text_buffer_get_iter_at_mark(buffer, &caret, gtk_text_buffer_get_insert(buffer));
    GdkRectangle place;
    gtk_text_view_get_iter_location(view, &caret, &place);
    int x = 0, y = 0;
    gtk_text_view_buffer_to_window_coords(view, GTK_TEXT_WINDOW_WIDGET, place.x, place.y, &x, &y);
    int rootX = 0, rootY = 0;
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(view)), &rootX, &rootY);
    GtkAllocation allocation;
    gtk_widget_get_allocation(GTK_WIDGET(view), &allocation);
    return gdk_pixbuf_get_from_window(gdk_get_default_root_window(), rootX + allocation.x + x + 2,
                                      rootY + allocation.y + y, 60, place.height);
}

bool samePixels(GdkPixbuf* a, GdkPixbuf* b) {
    const gsize size = gdk_pixbuf_get_byte_length(a);
    return size == gdk_pixbuf_get_byte_length(b) &&
           std::equal(gdk_pixbuf_read_pixels(a), gdk_pixbuf_read_pixels(a) + size, gdk_pixbuf_read_pixels(b));
}

void typeJapanese(wxUIActionSimulator& keys) {
    keys.Text("nihongo");
    pumpEvents(500ms);
}

void convertAndCommit(wxUIActionSimulator& keys) {
    keys.Char(WXK_SPACE);
    pumpEvents(500ms);
    keys.Char(WXK_RETURN);
}

}  // namespace

int main(int argc, char** argv) {
    const ToolkitOnly toolkit(argc, argv);
    {
        BrowserEngine engine;
        auto* form = new TForm1(engine);
        form->Show();
        waitFor([form] { return form->IsShownOnScreen(); }, 5s);
        auto& editor = *dynamic_cast<wxTextCtrl*>(form->FindWindow("Memo1"));
        auto& address = *dynamic_cast<wxTextCtrl*>(form->FindWindow("Edit1"));
        wxUIActionSimulator keys;
        // The pointer stays off the candidate window, which would take the focus.
        keys.MouseMove(form->GetScreenRect().GetPosition() + wxPoint(5, 5));
        takeKeyboardFocus(*form);
        editor.SetFocus();
        pumpEvents(300ms);

        GdkPixbuf* before = caretLinePixels(editor);
        typeJapanese(keys);
        bool preeditAtCaret = false;
        waitFor(
            [&] {
                GdkPixbuf* now = caretLinePixels(editor);
                preeditAtCaret = !samePixels(before, now);
                g_object_unref(now);
                return preeditAtCaret;
            },
            5s);
        // The pre-edit is shown, not yet text of the script.
        const bool preeditOnlyShown = editor.GetValue().empty();
        g_object_unref(before);
        convertAndCommit(keys);
        waitFor([&] { return !editor.GetValue().empty(); }, 5s);

        address.SetFocus();
        pumpEvents(300ms);
        typeJapanese(keys);
        convertAndCommit(keys);
        waitFor([&] { return !address.GetValue().empty(); }, 5s);
        // Time for a second commit of the same word, should one come.
        pumpEvents(500ms);

        std::printf("editor: %s\n", editor.GetValue().utf8_string().c_str());
        std::printf("address: %s\n", address.GetValue().utf8_string().c_str());
        std::printf("pre-edit at caret: %s\n", preeditAtCaret && preeditOnlyShown ? "yes" : "no");
        std::fflush(stdout);
        form->Destroy();
        wxYield();
    }
    return 0;
}
