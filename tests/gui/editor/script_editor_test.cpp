/*
 * Exercises the script editor through real key presses, mouse input, pastes and file dialogs, and
 * checks what it holds, draws, saves and reports. One group of tests works in the main window,
 * where pasted text is first put on a selection and then fetched by Ctrl+V or a middle click. The
 * other calls Load directly on a bare editor, to try cancelling and the size limits. The toolkit
 * does much of its work after the call that asks for it, so tests wait for a condition or pump
 * events before they read a result. Whatever answers, records or cancels a dialog has to exist
 * before the action that opens it.
 */
#include "editor/script_editor.h"

#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/progdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/errors/exceptions.h"
#include "core/script/script_text.h"
#include "look/gtk_widgets.h"
#include "tests/gui/dialog_recorder.h"
#include "tests/gui/editor/offered_selection.h"
#include "tests/gui/file_chooser_driver.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/bare_editor_test.h"

namespace {

namespace fs = std::filesystem;

// The offset counts characters, as GTK text iterators do, not UTF-8 bytes. The tag is looked up by
// name in the buffer's own table, so the name here has to match the one the editor registers.
bool markedAsStrayByte(wxTextCtrl& memo, int offset) {
    GtkTextIter at;
    gtk_text_buffer_get_iter_at_offset(gtk_text_view_get_buffer(textViewOf(memo)), &at, offset);
    GtkTextTagTable* tags = gtk_text_buffer_get_tag_table(gtk_text_iter_get_buffer(&at));
    return gtk_text_iter_has_tag(&at, gtk_text_tag_table_lookup(tags, "stray-byte"));
}

// Runs against the whole main window with the keyboard focus in Memo1, so that simulated keys land
// in the editor.
class ScriptEditorTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        keys.emplace(*form);
        memo().SetFocus();
        // A fatal failure in SetUp keeps the test body from running, so no test types into some
        // other control.
        ASSERT_TRUE(focusReaches("Memo1"));
    }

    void press(int key, int modifiers = wxMOD_NONE) { keys->press(key, modifiers); }

    void pasteFromAnotherProgram(const std::string& text) {
        offerAsAnotherProgram(GDK_SELECTION_CLIPBOARD, text);
        pasteClipboard();
    }

    // The paste arrives some time after the key press, so this waits for the text to change. A
    // paste that would leave the text as it was therefore counts as a failure. The ASSERT leaves
    // only this helper; the calling test goes on.
    void pasteClipboard() {
        const wxString before = memo().GetValue();
        press('V', wxMOD_CONTROL);
        ASSERT_TRUE(waitFor([&] { return memo().GetValue() != before; })) << "nothing was pasted";
    }

    // Optional because it needs the form, which is there only once the base class's SetUp has run.
    std::optional<Keyboard> keys;
};

// CR, LF and CR LF must each end up as one line break, a lone CR at the very end included.
TEST_F(ScriptEditorTest, PastedLineBreaksBecomeTheEditorsOwnAsTheyArrive) {
    struct Case {
        const char* pasted;
        const char* afterTab;  // the text once "Tab" has appended its line
    };
    // Whether the text ended in a line break decides how the result ends. "a\nb\n" ends in one,
    // and so does the text after "Tab[*]" is added. "a\rb" does not, so a break is put before
    // "Tab[*]" and none after it.
    const Case cases[] = {
        {"lone\r", "lone\r\nTab[*]\r\n"},
        {"a\r\nb\r\n", "a\r\nb\r\nTab[*]\r\n"},
        {"a\rb", "a\r\nb\r\nTab[*]"},
        {"a\nb\n", "a\r\nb\r\nTab[*]\r\n"},
    };
    for (const auto& pasteCase : cases) {
        memo().Clear();
        pasteFromAnotherProgram(pasteCase.pasted);
        click("Button6");
        // A CR left in the control would show here as CR CR LF.
        EXPECT_EQ(withCrLf(memo().GetValue()), pasteCase.afterTab)
            << testing::PrintToString(pasteCase.pasted);
    }
}

// Follows two undecodable bytes through load, typing, copy, paste and save. In the control each
// takes up one character, so the loaded text has A at 0, the strays at 1 and 2, and B at 3.
TEST_F(ScriptEditorTest, StrayBytesAreMarkedAndSurviveTypingCopyPasteAndSave) {
    const fs::path folder = fs::path(testing::TempDir()) / "script_editor_test";
    fs::create_directories(folder);
    // 0x80 and 0xA0 start no character in code page 932.
    const std::string fileBytes =
        "A\x80\xA0"
        "B";
    std::ofstream(folder / "stray.txt", std::ios::binary) << fileBytes;
    {
        FileChooserDriver::Answer answer;
        answer.file = folder / "stray.txt";
        // The driver works from a timer while the dialog is up, so it is made before the click.
        // The block ends its life before the save below gets a driver of its own.
        FileChooserDriver driver(answer);
        click("Button5");
        ASSERT_TRUE(driver.answered());
    }
    ASSERT_EQ(memo().GetValue().utf8_string(), mirunea::scriptFromFileBytes(fileBytes).text);
    EXPECT_FALSE(markedAsStrayByte(memo(), 0));
    EXPECT_TRUE(markedAsStrayByte(memo(), 1));
    EXPECT_TRUE(markedAsStrayByte(memo(), 2));
    EXPECT_FALSE(markedAsStrayByte(memo(), 3));

    // Typed between two of them, a character is still an ordinary one.
    memo().SetInsertionPoint(2);
    keys->type("x");
    // The new character pushes the second stray byte from 2 to 3, so offset 2 is now the "x",
    // which must not take on the tag of its neighbours.
    EXPECT_FALSE(markedAsStrayByte(memo(), 2));

    press('A', wxMOD_CONTROL);
    press('C', wxMOD_CONTROL);
    // Moving to the end also drops the selection; otherwise Return would replace the whole text.
    press(WXK_END, wxMOD_CONTROL);
    press(WXK_RETURN);
    pasteClipboard();
    // The first copy fills offsets 0 to 4 and the line break is 5, so the pasted copy starts at 6:
    // A at 6, 0x80 at 7, x at 8, 0xA0 at 9 and B at 10.
    for (int offset : {7, 9}) EXPECT_TRUE(markedAsStrayByte(memo(), offset)) << offset;
    for (int offset : {6, 8, 10}) EXPECT_FALSE(markedAsStrayByte(memo(), offset)) << offset;

    FileChooserDriver::Answer answer;
    answer.folder = folder;
    answer.typedName = "saved.txt";
    FileChooserDriver driver(answer);
    click("Button3");
    ASSERT_TRUE(driver.answered());
    std::ifstream saved(folder / "saved.txt", std::ios::binary);
    // The file has the original single bytes again, and CR LF for the typed line break. The
    // literals are split before each B because a hex escape takes in every hex digit that follows
    // it.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}),
              "A\x80x\xA0"
              "B\r\nA\x80x\xA0"
              "B");
    fs::remove_all(folder);
}

// The text of the tooltip window GTK shows, empty while none is shown.
std::string shownTooltip() {
    std::string text;
    // The returned list belongs to the caller but the windows in it do not, so only the list is
    // freed.
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        // GTK has no public type macro for its tooltip window, so the class is recognised by its
        // name.
        GtkWidget* window = GTK_WIDGET(item->data);
        if (!gtk_widget_get_visible(window) || g_strcmp0(G_OBJECT_TYPE_NAME(window), "GtkTooltipWindow") != 0)
            continue;
        // The tooltip window holds a box with an image and the label.
        GList* parts = gtk_container_get_children(GTK_CONTAINER(gtk_bin_get_child(GTK_BIN(window))));
        for (GList* part = parts; part != nullptr; part = part->next) {
            if (GTK_IS_LABEL(part->data) && gtk_widget_get_visible(GTK_WIDGET(part->data)))
                text = gtk_label_get_text(GTK_LABEL(part->data));
        }
        g_list_free(parts);
    }
    g_list_free(windows);
    return text;
}

TEST_F(ScriptEditorTest, PointingAtAStrayByteNamesIt) {
    memo().ChangeValue(wxString::FromUTF8("ab" + mirunea::scriptFromFileBytes("\x80").text));
    GtkTextView* view = textViewOf(memo());
    GtkTextIter stray;
    gtk_text_buffer_get_iter_at_offset(gtk_text_view_get_buffer(view), &stray, 2);
    GdkRectangle place;
    gtk_text_view_get_iter_location(view, &stray, &place);
    int x = 0, y = 0;
    // The iterator's location is in buffer coordinates, which take no account of scrolling. They
    // are turned into widget coordinates before the control's screen position is added.
    gtk_text_view_buffer_to_window_coords(view, GTK_TEXT_WINDOW_WIDGET, place.x + place.width / 2,
                                          place.y + place.height / 2, &x, &y);
    wxUIActionSimulator mouse;
    mouse.MouseMove(memo().GetScreenPosition() + wxPoint(x, y));
    EXPECT_TRUE(waitFor([] { return shownTooltip() == "文字にならないバイト 0x80"; }, 5s)) << shownTooltip();
}

// What the editor shows, as its view draws it.
std::vector<unsigned char> drawingOf(wxTextCtrl& memo) {
    // Draws the widget into an image in memory rather than reading the screen, so a window lying
    // over the editor cannot change the result.
    GtkWidget* view = GTK_WIDGET(textViewOf(memo));
    const int width = gtk_widget_get_allocated_width(view), height = gtk_widget_get_allocated_height(view);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cairo = cairo_create(surface);
    gtk_widget_draw(view, cairo);
    cairo_destroy(cairo);
    // Cairo may still hold back drawing, so the surface is flushed before its bytes are read
    // directly.
    cairo_surface_flush(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> drawing(pixels, pixels + cairo_image_surface_get_stride(surface) * height);
    cairo_surface_destroy(surface);
    return drawing;
}

// Each character is drawn once as pasted and once as the text it could be mistaken for. If the two
// pictures are equal, the user could not tell that the character is there.
TEST_F(ScriptEditorTest, InvisibleCharactersAreMarkedWhereTheyStandAndNamed) {
    struct Case {
        std::string pasted;
        std::string lookalike;  // what the character would pass for
    };
    const Case cases[] = {
        {"ab\u200Bcd", "abcd"},   {"ab\uFEFFcd", "abcd"},   {"ab\u00ADcd", "abcd"}, {"ab\u2060cd", "abcd"},
        {"ab\u2028cd", "ab\ncd"}, {"ab\u2029cd", "ab\ncd"}, {"\u200Babcd", "abcd"},
    };
    for (const auto& c : cases) {
        memo().Clear();
        pasteFromAnotherProgram(c.pasted);
        // The character itself must still be in the text, so that the difference in the drawing
        // comes from marking it and not from replacing it.
        ASSERT_EQ(memo().GetValue().utf8_string(), c.pasted);
        // Without the caret, which blinks.
        findControl(*form, "Button1").SetFocus();
        ASSERT_TRUE(focusReaches("Button1"));
        pumpEvents(50ms);
        const auto shown = drawingOf(memo());
        memo().ChangeValue(wxString::FromUTF8(c.lookalike));
        pumpEvents(50ms);
        EXPECT_NE(shown, drawingOf(memo()))
            << testing::PrintToString(c.pasted) << " looks like " << testing::PrintToString(c.lookalike);
        // The next paste is a key press, so the focus has to be back in the editor.
        memo().SetFocus();
        ASSERT_TRUE(focusReaches("Memo1"));
    }

    // Pointing at the mark names the character.
    memo().Clear();
    pasteFromAnotherProgram("ab\u200Bcd");
    GtkTextView* view = textViewOf(memo());
    GtkTextIter invisible;
    gtk_text_buffer_get_iter_at_offset(gtk_text_view_get_buffer(view), &invisible, 2);
    GdkRectangle place;
    gtk_text_view_get_iter_location(view, &invisible, &place);
    int x = 0, y = 0;
    gtk_text_view_buffer_to_window_coords(view, GTK_TEXT_WINDOW_WIDGET, place.x, place.y + place.height / 2,
                                          &x, &y);
    wxUIActionSimulator mouse;
    mouse.MouseMove(memo().GetScreenPosition() + wxPoint(x, y));
    EXPECT_TRUE(waitFor([] { return shownTooltip() == "見えない文字 U+200B（ゼロ幅スペース）"; }, 5s))
        << shownTooltip();
}

TEST_F(ScriptEditorTest, APasteCutShortByANulSaysSo) {
    using namespace std::string_literals;
    struct Case {
        const char* how;
        bool middleButton;
        std::string offered;
        std::string pasted;
        std::optional<std::string> notice;
    };
    // The notice counts characters after line breaks are unified: a, b, the break, 字 and c are
    // five, so the NUL is the sixth, though it lies further on in bytes. The s suffix keeps the
    // NUL and what follows it in the string.
    const Case cases[] = {
        {"Ctrl+V", false, "ab\r\n字c\0lost"s, "ab\n字c",
         "貼り付けたテキストは 6 文字目に NUL 文字があるため、その手前までを貼り付けました"},
        {"the middle button", true, "x\0y"s, "x",
         "貼り付けたテキストは 2 文字目に NUL 文字があるため、その手前までを貼り付けました"},
        // A program that counts its terminating NUL in loses nothing.
        {"a terminating NUL", false, "whole\0"s, "whole", std::nullopt},
    };
    for (const auto& c : cases) {
        memo().Clear();
        DialogRecorder recorder;
        if (c.middleButton) {
            offerAsAnotherProgram(GDK_SELECTION_PRIMARY, c.offered);
            wxUIActionSimulator mouse;
            mouse.MouseMove(memo().GetScreenPosition() + wxPoint(20, 20));
            mouse.MouseClick(wxMOUSE_BTN_MIDDLE);
            ASSERT_TRUE(waitFor([&] { return !memo().IsEmpty(); })) << c.how << ": nothing was pasted";
        } else {
            pasteFromAnotherProgram(c.offered);
        }
        // Gives a notice time to come up after the text has arrived, and gives an unwanted one the
        // chance to show itself in the case that expects none.
        pumpEvents(300ms);
        EXPECT_EQ(memo().GetValue().utf8_string(), c.pasted) << c.how;
        // Fatal, because the checks below read the first message box.
        ASSERT_EQ(recorder.messageBoxes.size(), c.notice ? 1u : 0u) << c.how;
        if (c.notice) {
            EXPECT_EQ(recorder.messageBoxes[0].message, *c.notice);
            EXPECT_TRUE(recorder.messageBoxes[0].style & wxICON_WARNING);
        }
    }
}

// Loads that show their progress at once.
class ScriptEditorLoadTest : public BareEditorTest {
protected:
    ScriptEditorLoadTest() : BareEditorTest(0ms) {}
};

wxWindow* shownProgressDialog() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (dynamic_cast<wxProgressDialog*>(window) != nullptr && window->IsShown()) return window;
    }
    return nullptr;
}

// Clicks the progress dialog's cancel button with the mouse as soon as the dialog is up and placed, and
// again while the dialog has not taken it. The load runs the toolkit's loop only inside the dialog, so
// the watch is a toolkit timer rather than a test loop.
class CancelOnProgress {
public:
    CancelOnProgress() { source_ = g_timeout_add(10, &CancelOnProgress::Tick, this); }
    // Tick keeps the source alive on every path, so the id is still valid here. Removing it
    // matters because the timer holds a plain pointer to this object.
    ~CancelOnProgress() { g_source_remove(source_); }
    bool clicked() const { return clicks_ > 0; }

private:
    static gboolean Tick(gpointer self) {
        auto* watch = static_cast<CancelOnProgress*>(self);
        auto* dialog = dynamic_cast<wxGenericProgressDialog*>(shownProgressDialog());
        wxWindow* cancel = dialog == nullptr ? nullptr : dialog->FindWindow(wxID_CANCEL);
        // The null test on the button comes first and also covers a missing dialog, so the dialog
        // is only used when there is one. Once it reports being cancelled, no more clicks are
        // sent.
        if (cancel == nullptr || !cancel->IsShownOnScreen() || dialog->WasCancelled())
            return G_SOURCE_CONTINUE;
        const auto now = std::chrono::steady_clock::now();
        if (now < watch->nextClick_) return G_SOURCE_CONTINUE;
        // Where the button is as the display has it, once it has stayed there a moment: the window manager
        // places the dialog after it shows, and the toolkit hears of that a little later.
        GtkWidget* button = cancel->GetHandle();
        GtkAllocation box;
        gtk_widget_get_allocation(button, &box);
        int originX = 0, originY = 0;
        gdk_window_get_origin(gtk_widget_get_window(button), &originX, &originY);
        // A widget without a window of its own has its allocation relative to the window it is
        // drawn in; one with its own window already starts at the origin. With origin (100, 200)
        // and an 80 by 20 button at (30, 40), the middle is (170, 250).
        if (gtk_widget_get_has_window(button)) box.x = box.y = 0;
        const wxPoint middle(originX + box.x + box.width / 2, originY + box.y + box.height / 2);
        // Any move starts the wait again: a button first seen at 0 ms that moves at 30 ms is not
        // clicked before 80 ms.
        if (middle != watch->place_) {
            watch->place_ = middle;
            watch->placedAt_ = now;
            return G_SOURCE_CONTINUE;
        }
        if (now - watch->placedAt_ < 50ms) return G_SOURCE_CONTINUE;
        watch->simulator_.MouseMove(middle);
        watch->simulator_.MouseClick();
        ++watch->clicks_;
        // Leaves the dialog time to take the click before another is sent.
        watch->nextClick_ = now + 100ms;
        return G_SOURCE_CONTINUE;
    }

    guint source_ = 0;
    int clicks_ = 0;
    std::chrono::steady_clock::time_point nextClick_;
    wxPoint place_;
    std::chrono::steady_clock::time_point placedAt_;
    wxUIActionSimulator simulator_;
};

std::string longScript() {
    std::string text;
    while (text.size() < 16 * 1024 * 1024) text += "Tai-Random[a:5-15]\n#新規追加されたpluginです。\n";
    return text;
}

TEST_F(ScriptEditorLoadTest, CancellingALongLoadLeavesThePreviousTextCaretAndSelection) {
    editor->Load("previous\ntext");
    // The selection from 2 to 5 covers "evi", away from both ends, so a caret or selection that
    // was reset would be noticed.
    control->SetSelection(2, 5);
    const std::string script = longScript();
    {
        // Load returns only when it is finished or cancelled, so the watch is started first. It is
        // gone again before the second load, which it would otherwise cancel too.
        CancelOnProgress watch;
        EXPECT_THROW(editor->Load(script), mirunea::EAbort);
        EXPECT_TRUE(watch.clicked());
    }
    // Not EXPECT_EQ: a failure would print the 16 MB text.
    EXPECT_TRUE(editor->Text() == "previous\ntext") << "the text now begins " << editor->Text().substr(0, 40);
    long from = 0, to = 0;
    control->GetSelection(&from, &to);
    EXPECT_EQ(from, 2);
    EXPECT_EQ(to, 5);

    // Left to run, the same load replaces the text and takes its progress dialog away.
    editor->Load(script);
    EXPECT_TRUE(editor->Text() == script) << "the text now has " << editor->Text().size() << " bytes";
    EXPECT_EQ(control->GetInsertionPoint(), 0);
    EXPECT_EQ(shownProgressDialog(), nullptr);
}

TEST_F(ScriptEditorLoadTest, MoreThanTheCapacityIsRefusedAndTheTextKept) {
    editor->Load("kept");
    // In lines short enough for the view, so only the total counts.
    const std::string line = std::string(1023, 'a') + "\n";
    std::string atCapacity;
    atCapacity.reserve(ScriptEditor::capacity + 1);
    while (atCapacity.size() < ScriptEditor::capacity) atCapacity += line;
    // Holds only while the capacity is a multiple of the 1024 bytes in a line. It makes sure that
    // the "b" below is the one byte too many.
    ASSERT_EQ(atCapacity.size(), ScriptEditor::capacity);
    EXPECT_THROW(editor->Load(atCapacity + "b"), mirunea::EInvalidOperation);
    EXPECT_EQ(editor->Text(), "kept");
}

TEST_F(ScriptEditorLoadTest, ALineLongerThanTheViewCanLayOutIsRefusedAndTheTextKept) {
    editor->Load("kept");
    // Counted in characters, not bytes, and per line: "\n" starts the count again.
    const std::string longestKanjiLine = [] {
        std::string line;
        // Each 字 takes three bytes in UTF-8, so a limit counted in bytes would already refuse this
        // line.
        for (std::size_t i = 0; i < ScriptEditor::longestLine; ++i) line += "字";
        return line;
    }();
    EXPECT_THROW(editor->Load("first\n" + longestKanjiLine + "a\nlast"), mirunea::EInvalidOperation);
    EXPECT_EQ(editor->Text(), "kept");
    const std::string twoLongestLines = longestKanjiLine + "\n" + longestKanjiLine;
    // Both lines are exactly at the limit and together well over it, so this load succeeds only if
    // the count is kept per line.
    editor->Load(twoLongestLines);
    EXPECT_EQ(editor->Text(), twoLongestLines);
}

}  // namespace
