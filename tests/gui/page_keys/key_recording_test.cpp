#include <gtk/gtk.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/page_keys/key_recorder.h"
#include "page_keys/page_script_world_gtk.h"
#include "tests/gui/browser/browser_test_support.h"
#include "tests/gui/browser/popped_up_menu.h"
#include "tests/gui/browser/user_folders_snapshot.h"

namespace {

// What the user does in the page while recording.
struct Step {
    enum class Kind { press, type, waitForPage, click, palette };
    Kind kind;
    int key = 0;
    int modifiers = wxMOD_NONE;
    // type: the text; waitForPage: the path the page loads; click: the element's id; palette: the button's
    // control
    const char* text = "";
};
Step press(int key, int modifiers = wxMOD_NONE) {
    return {.kind = Step::Kind::press, .key = key, .modifiers = modifiers};
}
Step type(const char* text) {
    return {.kind = Step::Kind::type, .text = text};
}
Step waitForPage(const char* path) {
    return {.kind = Step::Kind::waitForPage, .text = path};
}
Step click(const char* id) {
    return {.kind = Step::Kind::click, .text = id};
}
Step palette(const char* control) {
    return {.kind = Step::Kind::palette, .text = control};
}

struct RecordingCase {
    const char* name;
    std::string page;
    std::vector<Step> steps;
    // Appended while the user works, and then when the recording ends (a Tab or Down run held back).
    std::vector<std::string> linesWhileRecording;
    std::vector<std::string> linesAtStop = {};
    // What the bar's lasting state says just before the stop.
    const char* stateBeforeStop = "記録中";
    // What the bar's messages say of keys that gave no line.
    const char* barNames = nullptr;
};

const RecordingCase recordingCases[] = {
    {.name = "LoginForm",
     .page = R"(<p><a href=#one>one</a> <a href=#two>two</a></p>
                <input id=user> <input id=mail type=email> <input id=pass type=password>
                <button id=login>login</button> <input type=checkbox id=keep>)",
     .steps = {press(WXK_TAB), press(WXK_TAB), press(WXK_TAB), type("taro"), press(WXK_TAB),
               type("t@example.jp"), press(WXK_TAB), type("Pw-9qZ7x"), press(WXK_ESCAPE),
               press(WXK_TAB, wxMOD_SHIFT), press(WXK_TAB), press(WXK_TAB), press(WXK_TAB), press(WXK_SPACE),
               press(WXK_TAB, wxMOD_SHIFT), press(WXK_TAB)},
     .linesWhileRecording = {"Tab[3]", "Tai-ID", "Tab[1]", "Tai-mail", "Tab[1]", "Tai-Pass", "ShiftTab",
                             "Tab[3]", "Space", "ShiftTab"},
     .linesAtStop = {"Tab[1]"},
     .stateBeforeStop = "Tab 1",
     .barNames = "キー「Escape」は記録されません"},
    {.name = "FormSentWithAltEnter",
     .page = R"(<form action=/sent><input name=q> <button>send</button></form>
                <script>addEventListener('keydown', (event) => {
                    if (event.key === 'Enter' && event.altKey) { event.preventDefault();
                        document.forms[0].requestSubmit(); } });</script>)",
     .steps = {press(WXK_TAB), type("abc"), press(WXK_RETURN, wxMOD_ALT), waitForPage("/sent"),
               press(WXK_TAB), press(WXK_TAB)},
     .linesWhileRecording = {"Tab[1]", "Tai-ID", "AltEnter", "wait[3]"},
     .linesAtStop = {"Tab[2]"},
     .stateBeforeStop = "Tab 2"},
    // The engine itself sends a form on Alt+Enter in a text field, as on Enter.
    {.name = "FormSentByTheEngineOnAltEnter",
     .page = R"(<form action=/sent><input name=q> <button>send</button></form>)",
     .steps = {press(WXK_TAB), type("abc"), press(WXK_RETURN, wxMOD_ALT), waitForPage("/sent"),
               press(WXK_TAB)},
     .linesWhileRecording = {"Tab[1]", "Tai-ID", "AltEnter", "wait[3]"},
     .linesAtStop = {"Tab[1]"},
     .stateBeforeStop = "Tab 1"},
    // A frame that navigates by itself all the time does not hide that the user's key sent the form.
    {.name = "FormSentWhileAFrameReloadsItself",
     .page = R"(<form action=/sent><input name=q> <button>send</button></form>
                <iframe src="data:text/html,<script>setTimeout(() => location.reload(), 2)</script>"></iframe>)",
     .steps = {press(WXK_TAB), type("abc"), press(WXK_RETURN, wxMOD_ALT), waitForPage("/sent"),
               press(WXK_TAB)},
     .linesWhileRecording = {"Tab[1]", "Tai-ID", "AltEnter", "wait[3]"},
     .linesAtStop = {"Tab[1]"},
     .stateBeforeStop = "Tab 1"},
    // A Tab is told with the element it reached when that is in its own frame, and alone when it leaves it.
    {.name = "TabsIntoAFrameAndOut",
     .page = R"(<a href=#1>one</a> <iframe srcdoc="<input id=inner>"></iframe> <input id=after>)",
     .steps = {press(WXK_TAB), press(WXK_TAB), type("abc"), press(WXK_TAB), type("qjx"),
               press(WXK_TAB, wxMOD_SHIFT), type("zvk"), press(WXK_TAB)},
     .linesWhileRecording = {"Tab[2]", "Tai-ID", "Tab[1]", "Tai-ID", "ShiftTab", "Tai-ID"},
     .linesAtStop = {"Tab[1]"},
     .stateBeforeStop = "Tab 1"},
    {.name = "SelectDrivenWithDown",
     .page = R"(<input id=a> <select id=pick><option>1<option>2<option>3<option>4</select> <input id=b>
                <p><button id=ok>OK</button> <input id=c></p>)",
     .steps = {press(WXK_TAB), press(WXK_TAB), press(WXK_DOWN), press(WXK_DOWN), press(WXK_DOWN),
               press(WXK_TAB), click("ok"), press(WXK_RETURN), press(WXK_TAB)},
     .linesWhileRecording = {"Tab[2]", "Tai-Vkdown[3]", "Tab[1]", "# クリック: 「OK」ボタン"},
     .linesAtStop = {"Tab[1]"},
     .stateBeforeStop = "Tab 1",
     .barNames = "キー「Enter」は記録されません"},
    // A palette button's line comes after the run held back, and the next Tab is the page's again.
    {.name = "PaletteButtonsBetweenKeys",
     .page = R"(<a href=#one>one</a> <a href=#two>two</a> <input id=user> <input id=pass type=password>
                <button id=login>login</button>)",
     .steps = {press(WXK_TAB), press(WXK_TAB), press(WXK_TAB), palette("Button11"), press(WXK_TAB),
               palette("Button12"), press(WXK_TAB), palette("Button16"), press(WXK_TAB, wxMOD_SHIFT)},
     .linesWhileRecording = {"Tab[3]", "Tai-ID", "Tab[1]", "Tai-Pass", "Tab[1]", "wait[3]", "ShiftTab"}},
    // The Tab past the page's last stop reaches no stop of it: it is not counted, and the next Tab is the
    // page's again, not the program's controls'.
    {.name = "TabPastThePagesLastStop",
     .page = R"(<input id=a> <input id=b>)",
     .steps = {press(WXK_TAB), press(WXK_TAB), press(WXK_TAB), press(WXK_TAB)},
     .linesWhileRecording = {"Tab[2]"},
     .linesAtStop = {"Tab[1]"},
     .stateBeforeStop = "Tab 1",
     .barNames = "その Tab は書いていません"},
    {.name = "FocusMovedByThePage",
     .page = R"(<input id=user maxlength=4> <input id=pass type=password>
                <script>document.getElementById('user').addEventListener('input', (event) => {
                    if (event.target.value.length === 4) document.getElementById('pass').focus(); });</script>)",
     .steps = {press(WXK_TAB), type("abcd"), type("Zx-81secret")},
     .linesWhileRecording = {"Tab[1]", "Tai-ID", "Tai-Pass"}},
};

// Every typed text of a case, which must never leave the page.
std::vector<std::string> typedTexts(const RecordingCase& recording) {
    std::vector<std::string> texts;
    for (const Step& step : recording.steps)
        if (step.kind == Step::Kind::type) texts.push_back(step.text);
    return texts;
}

// The files written since the snapshot under the home and user folders that hold the text.
std::vector<std::string> writtenFilesHolding(const UserFoldersSnapshot& before, const std::string& text) {
    std::vector<std::string> found;
    for (const std::string& path : changedPaths(before, snapshotUserFolders())) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        if (bytes.str().find(text) != std::string::npos) found.push_back(path);
    }
    return found;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

class KeyRecordingTest : public BrowserPaneTest, public testing::WithParamInterface<RecordingCase> {
protected:
    void SetUp() override {
        BrowserPaneTest::SetUp();
        server.serve("/sent", {.body = page("<p>sent</p><input id=next> <input id=last>")});
        memo().SetValue(scriptBefore);
        filesBefore = snapshotUserFolders();
    }

    static std::string page(const std::string& content) {
        return "<!doctype html><meta charset=utf-8><title>ready</title>" + content;
    }

    const PageMessageBar::Widgets& bar() { return messageBar(pane()); }
    std::string stateText() { return gtk_label_get_text(GTK_LABEL(bar().state)); }
    bool stateShown() { return gtk_widget_get_visible(bar().state) && barShown(bar()); }

    // A point of the page away from its controls, on the screen.
    wxPoint blankPointOfPage() {
        GtkWidget* widget = GTK_WIDGET(view());
        return screenPointOf(widget, wxPoint(gtk_widget_get_allocated_width(widget) - 30,
                                             gtk_widget_get_allocated_height(widget) - 30));
    }

    // As the user starts it: the page's context menu, its second item; the page loads afresh.
    void startRecording(const char* path = "/page") {
        const size_t loadsBefore = server.requestsFor(path).size();
        rightClickRealPointer(blankPointOfPage());
        std::vector<GtkWidget*> items;
        ASSERT_TRUE(waitFor([&] { return (items = poppedUpMenuItems()).size() >= 2; }, 5s)) << "no menu";
        ASSERT_EQ(labelIn(items[1]), mirunea::KeyRecorder::startLabel);
        clickRealPointer(items[1]);
        ASSERT_TRUE(waitFor([&] { return server.requestsFor(path).size() > loadsBefore; }, pageTimeout))
            << "the page was not loaded afresh";
        // As fresh as the user's own loads: no cache on the way answers for the page.
        const RecordingHttpServer::Request fresh = server.requestsFor(path).back();
        EXPECT_TRUE(fresh.has("cache-control") && fresh.headers.at("cache-control") == "no-cache");
        ASSERT_TRUE(
            waitFor([&] { return !webkit_web_view_is_loading(view()) && title() == "ready"; }, pageTimeout));
        // Keys count once the fresh page is quiet, which the bar tells.
        ASSERT_TRUE(stateShown());
        ASSERT_TRUE(waitFor([&] { return stateText() == "記録中"; }, pageTimeout)) << stateText();
        pumpEvents(200ms);
    }

    void run(const Step& step, Keyboard& keys) {
        switch (step.kind) {
            case Step::Kind::press:
                keys.press(step.key, step.modifiers);
                break;
            case Step::Kind::type:
                keys.type(step.text);
                break;
            case Step::Kind::click: {
                const std::string at = evaluate(
                    std::string("(() => { const box = document.getElementById('") + step.text +
                    "').getBoundingClientRect(); return " + "Math.round(box.left + box.width / 2) + ' ' + " +
                    "Math.round(box.top + box.height / 2); })()");
                int x = 0, y = 0;
                ASSERT_EQ(std::sscanf(at.c_str(), "%d %d", &x, &y), 2) << at;
                clickRealPointer(GTK_WIDGET(view()), wxPoint(x, y));
                break;
            }
            case Step::Kind::palette:
                clickRealPointer(findControl(*form, step.text).GetHandle());
                break;
            case Step::Kind::waitForPage:
                ASSERT_TRUE(waitFor([&] { return !server.requestsFor(step.text).empty(); }, pageTimeout));
                ASSERT_TRUE(waitFor([&] { return !webkit_web_view_is_loading(view()); }, pageTimeout));
                break;
        }
        // The page's script world tells the program of each key on its own time.
        pumpEvents(250ms);
    }

    std::string script() { return memo().GetValue().utf8_string(); }

    const std::string scriptBefore = "Tai-Open(x)\n";
    UserFoldersSnapshot filesBefore;
};

// The lines appear as the user works; the recording's end writes the run held back and nothing typed
// ever reaches the script, the bar or a file.
TEST_P(KeyRecordingTest, AppendsTheLinesOfWhatTheUserDoes) {
    const RecordingCase& recording = GetParam();
    server.serve("/page", {.body = page(recording.page)});
    loadTyped(server.url("/page"));
    ASSERT_TRUE(waitForTitle("ready"));
    ASSERT_NO_FATAL_FAILURE(startRecording());
    ASSERT_NO_FATAL_FAILURE(givePageTheKeyboard());
    Keyboard keys(*form);
    for (const Step& step : recording.steps) ASSERT_NO_FATAL_FAILURE(run(step, keys));

    EXPECT_TRUE(waitFor([&] { return script() == scriptBefore + joined(recording.linesWhileRecording); }, 3s))
        << script();
    EXPECT_NE(stateText().find(recording.stateBeforeStop), std::string::npos) << stateText();
    if (recording.barNames) {
        EXPECT_NE(shownText(bar()).find(recording.barNames), std::string::npos) << shownText(bar());
    }

    clickRealPointer(bar().stop);
    std::vector<std::string> all = recording.linesWhileRecording;
    all.insert(all.end(), recording.linesAtStop.begin(), recording.linesAtStop.end());
    EXPECT_EQ(script(), scriptBefore + joined(all));
    EXPECT_FALSE(gtk_widget_get_visible(bar().state));

    // Keys after the end are the page's alone.
    keys.press(WXK_TAB, wxMOD_SHIFT);
    pumpEvents(300ms);
    EXPECT_EQ(script(), scriptBefore + joined(all));

    for (const std::string& text : typedTexts(recording)) {
        EXPECT_EQ(script().find(text), std::string::npos) << text;
        EXPECT_EQ(shownText(bar()).find(text), std::string::npos) << text;
        EXPECT_EQ(writtenFilesHolding(filesBefore, text), std::vector<std::string>{}) << text;
    }
}

// Loading another address ends the recording, writing the run held back; the menu then offers to
// record again.
TEST_F(KeyRecordingTest, AnotherAddressEndsTheRecording) {
    server.serve("/page", {.body = page("<input id=a> <input id=b> <input id=c>")});
    loadTyped(server.url("/page"));
    ASSERT_TRUE(waitForTitle("ready"));
    ASSERT_NO_FATAL_FAILURE(startRecording());
    ASSERT_NO_FATAL_FAILURE(givePageTheKeyboard());
    Keyboard keys(*form);
    for (int press = 0; press < 2; ++press) ASSERT_NO_FATAL_FAILURE(run(::press(WXK_TAB), keys));
    EXPECT_EQ(script(), scriptBefore);

    loadTyped(server.url("/sent"));
    ASSERT_TRUE(waitFor([&] { return !server.requestsFor("/sent").empty(); }, pageTimeout));
    EXPECT_EQ(script(), scriptBefore + "Tab[2]\n");
    EXPECT_FALSE(gtk_widget_get_visible(bar().state));
    ASSERT_NO_FATAL_FAILURE(givePageTheKeyboard());
    ASSERT_NO_FATAL_FAILURE(run(press(WXK_TAB, wxMOD_SHIFT), keys));
    EXPECT_EQ(script(), scriptBefore + "Tab[2]\n");
    ASSERT_TRUE(waitFor([&] { return !webkit_web_view_is_loading(view()); }, pageTimeout));
    ASSERT_NO_FATAL_FAILURE(startRecording("/sent"));
}

// Stopped, the recording's watch ends at once in the page shown, not at the page's next load.
TEST_F(KeyRecordingTest, StoppingEndsThePageScriptsWatchAtOnce) {
    server.serve("/page", {.body = page("<input id=a> <input id=b>")});
    loadTyped(server.url("/page"));
    ASSERT_TRUE(waitForTitle("ready"));
    const auto watching = [&] {
        return evaluateIn(view(), "String(globalThis.miruneaRecording)", PageScriptWorld::worldName);
    };
    ASSERT_NO_FATAL_FAILURE(startRecording());
    ASSERT_TRUE(waitFor([&] { return stateShown(); }, pageTimeout));
    EXPECT_EQ(watching(), "true");
    clickRealPointer(bar().stop);
    ASSERT_TRUE(waitFor([&] { return !stateShown(); }, 5s));
    EXPECT_TRUE(waitFor([&] { return watching() == "false"; }, 5s)) << watching();
}

// Each Tab of a run numbers the stops it went through on the page, the latest in green, as the counter
// marks them; Tabs outside a recording mark nothing.
TEST_F(KeyRecordingTest, ATabRunShowsItsRunningCountOnThePage) {
    server.serve("/page", {.body = page("<input id=a> <input id=b> <input id=c> <input id=d>")});
    loadTyped(server.url("/page"));
    ASSERT_TRUE(waitForTitle("ready"));
    ASSERT_NO_FATAL_FAILURE(givePageTheKeyboard());
    Keyboard keys(*form);
    for (int press = 0; press < 3; ++press) ASSERT_NO_FATAL_FAILURE(run(::press(WXK_TAB), keys));
    MarkColours marks = markColoursOnScreen(view());
    ASSERT_FALSE(marks.red || marks.green) << "marks without a recording";

    ASSERT_NO_FATAL_FAILURE(startRecording());
    ASSERT_NO_FATAL_FAILURE(givePageTheKeyboard());
    ASSERT_NO_FATAL_FAILURE(run(::press(WXK_TAB), keys));
    EXPECT_TRUE(waitFor([&] { return (marks = markColoursOnScreen(view())).green; }, 3s));
    EXPECT_FALSE(marks.red) << "a red mark before a second stop";
    ASSERT_NO_FATAL_FAILURE(run(::press(WXK_TAB), keys));
    EXPECT_TRUE(waitFor(
        [&] {
            marks = markColoursOnScreen(view());
            return marks.red && marks.green;
        },
        3s))
        << "red " << marks.red << ", green " << marks.green;
    EXPECT_NE(stateText().find("Tab 2"), std::string::npos) << stateText();
}

// The running count's latest mark stands beside the element the focus reached, also when the focus
// scrolled the page down to it.
TEST_F(KeyRecordingTest, ATabRunsLatestMarkStaysBesideItsElementAfterThePageScrolls) {
    server.serve("/page", {.body = page(R"(<input id=a> <div style="height: 900px"></div>
        <button id=b>送信</button> <input id=c> <div style="height: 900px"></div>)")});
    loadTyped(server.url("/page"));
    ASSERT_TRUE(waitForTitle("ready"));
    ASSERT_NO_FATAL_FAILURE(startRecording());
    ASSERT_NO_FATAL_FAILURE(givePageTheKeyboard());
    Keyboard keys(*form);
    for (const char* reached : {"a", "b", "c"}) {
        ASSERT_NO_FATAL_FAILURE(run(::press(WXK_TAB), keys));
        std::string wrong;
        EXPECT_TRUE(waitFor(
            [&] {
                std::vector<MarkOnScreen> latest = marksOnScreen(view());
                std::erase_if(latest, [](const MarkOnScreen& mark) { return !mark.target; });
                wrong = marksBesideTheirElements(latest, elementBoxesIn(view(), std::string("#") + reached),
                                                 gtk_widget_get_allocated_height(GTK_WIDGET(view())));
                return !latest.empty() && wrong.empty();
            },
            3s))
            << reached << ": " << wrong;
    }
}

void PrintTo(const RecordingCase& recording, std::ostream* out) {
    *out << recording.name;
}

INSTANTIATE_TEST_SUITE_P(Pages, KeyRecordingTest, testing::ValuesIn(recordingCases),
                         [](const testing::TestParamInfo<RecordingCase>& page) { return page.param.name; });

}  // namespace
