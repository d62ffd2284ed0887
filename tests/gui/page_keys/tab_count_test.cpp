#include <gtk/gtk.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/errors/exceptions.h"
#include "core/page_keys/key_recorder.h"
#include "core/page_keys/script_player.h"
#include "core/page_keys/script_steps.h"
#include "core/page_keys/step_runner.h"
#include "tests/gui/browser/browser_test_support.h"
#include "tests/gui/browser/popped_up_menu.h"
#include "tests/gui/dialog_recorder.h"

namespace {

constexpr const char* countItemLabel = "ここまでの Tab 数を追加";
// Two loads of the page, a wait for it to settle and the presses themselves.
constexpr std::chrono::milliseconds countTimeout = 60s;

// Every document of the pages below tells the test server where the focus lands, from inside the page:
// the test's own view of the focus, which also sees into a frame of another site.
// A focus move inside one shadow tree never leaves it, so a page with one listens there too.
constexpr const char* focusReport = R"(<script>
const reportFocus = (event) => {
    const focused = event.composedPath()[0];
    const what = focused.hasAttribute && focused.hasAttribute('data-target') ? 'target' : 'other';
    fetch('/focused?' + what + '&' + Math.random(), {cache: 'no-store'}).catch(() => {});
};
addEventListener('focusin', reportFocus, true);
addEventListener('load', () => { if (!document.title) document.title = 'ready'; });
</script>)";

// The page's own content; "OTHER_SITE" stands for the origin of the second server.
std::string document(const std::string& content) {
    return std::string("<!doctype html><meta charset=utf-8>") + focusReport + content;
}

// What the bar may add to the result; each one a page's case asks for must be there, and no other.
enum Warning : unsigned {
    focusAtLoad = 1,
    changesOverTime = 2,
    neverQuiet = 4,
    inFrame = 8,
    inRadioGroup = 16,
    isLink = 32,
    otherAddress = 64,
};
struct WarningText {
    Warning warning;
    const char* text;
};
constexpr WarningText warningTexts[] = {
    {focusAtLoad, "このページは開くと自分でフォーカスを"},
    {changesOverTime, "ページが時間とともに変わります"},
    {neverQuiet, "ページの変化が収まらない"},
    {inFrame, "(フレームの中"},
    {inRadioGroup, "ラジオボタンのグループ"},
    {isLink, "リンク): "},
    {otherAddress, "数えたページ ("},
};

enum class Opening { rightClick, shiftF10 };

struct ReachedCase {
    const char* name;
    std::string page;
    unsigned warnings = 0;
    // The title the page shows once it has done what it does after loading.
    const char* settledTitle = "ready";
    Opening opening = Opening::rightClick;
    bool checkMarks = false;
};

// Each page marks the element the focus should reach with data-target, and the element the user
// right-clicks with data-click when it is another one.
const ReachedCase reachedCases[] = {
    {.name = "LinksBeforeFields",
     .page = R"(<p><a href=#one>one</a> <a href=#two>two</a> <a href=#three>three</a></p>
                <input id=user placeholder=user> <input id=pass type=password data-target>)",
     .checkMarks = true},
    {.name = "PositiveAndNegativeTabindex",
     .page = R"(<input id=a> <a href=#x tabindex=-1>skipped</a> <input id=b tabindex=2>
                <input id=c data-target> <input id=d tabindex=1>)"},
    {.name = "DisabledAndHiddenControlsAreSkipped",
     .page = R"(<input id=a> <input id=off disabled> <input id=unseen style="visibility:hidden">
                <input id=gone style="display:none"> <input type=hidden id=secret>
                <button id=b>go</button> <input id=c data-target>)",
     .opening = Opening::shiftF10},
    {.name = "AutofocusedField",
     .page = R"(<input id=a> <input id=start autofocus> <a href=#x>x</a> <input id=c data-target>)",
     .warnings = focusAtLoad},
    {.name = "FocusMovedByAScriptAfterLoad",
     .page = R"(<title>waiting</title><input id=a> <input id=start> <input id=b> <input id=c data-target>
                <script>addEventListener('load', () => setTimeout(() => {
                    document.getElementById('start').focus(); document.title = 'moved'; }, 200));</script>)",
     .warnings = focusAtLoad,
     .settledTitle = "moved"},
    {.name = "LabelTextMeansItsField",
     .page = R"(<input id=a> <label data-click for=mail>メールアドレス</label> <a href=#x>x</a>
                <input id=mail data-target>)"},
    {.name = "ImageMeansTheLinkAroundIt",
     .page = R"(<input id=a> <a href=#home data-target><img data-click alt=home width=60 height=40
                src="data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg'/%3E"></a>)",
     .warnings = isLink},
    {.name = "FieldInAFrameOfTheSameSite",
     .page = R"(<input id=a> <iframe src=/inner width=300 height=120></iframe> <input id=b>)",
     .warnings = inFrame},
    {.name = "FieldInAFrameOfAnotherSite",
     .page = R"(<input id=a> <a href=#x>x</a> <iframe src="OTHER_SITE/inner" width=300 height=120></iframe>
                <script>addEventListener('message', (event) => { window.frameTargetAt = event.data; });</script>)",
     .warnings = inFrame,
     .checkMarks = true},
    {.name = "RadioGroup",
     .page = R"(<input id=a> <input type=radio name=size value=s> <input type=radio name=size value=m
                checked data-target> <input type=radio name=size value=l> <input id=b>)",
     .warnings = inRadioGroup},
    {.name = "FieldInAShadowTree", .page = R"(<input id=a> <div id=host></div> <input id=b>
                <script>const root = document.getElementById('host').attachShadow({mode: 'open'});
                root.innerHTML = '<button>inside</button> <input id=deep data-target>';
                root.addEventListener('focusin', reportFocus, true);</script>)"},
    {.name = "PageCancelsTheContextMenu", .page = R"(<input id=a> <a href=#x>x</a> <input id=c data-target>
                <script>addEventListener('contextmenu', (event) => event.preventDefault());</script>)"},
    {.name = "FieldInsertedBeforeTheTargetLater",
     .page = R"(<title>waiting</title><input id=a> <span id=slot></span> <input id=c data-target>
                <script>addEventListener('load', () => setTimeout(() => {
                    document.getElementById('slot').innerHTML = '<input id=late1> <input id=late2>';
                    document.title = 'inserted'; }, 1000));</script>)",
     .warnings = changesOverTime,
     .settledTitle = "inserted"},
};

// The frames' document, served by both servers; it tells the page around it where its target is.
const std::string innerFrame = document(R"(<input id=first> <input id=inner data-target>
    <script>addEventListener('load', () => {
        const box = document.getElementById('inner').getBoundingClientRect();
        parent.postMessage({x: box.left + box.width / 2, y: box.top + box.height / 2}, '*');
    });</script>)");

// The middle of the element the user clicks, in the page's coordinates: in the page, in an open
// shadow tree or in a frame of the same site; for a frame of another site, where that frame said.
constexpr const char* whereToClick = R"((() => {
    const inTree = (root) => {
        const found = root.querySelector('[data-click]') || root.querySelector('[data-target]');
        if (found) return found;
        for (const host of root.querySelectorAll('*'))
            if (host.shadowRoot) { const inner = inTree(host.shadowRoot); if (inner) return inner; }
        return null;
    };
    const search = (doc, left, top) => {
        const element = inTree(doc);
        if (element) {
            const box = element.getBoundingClientRect();
            return [left + box.left + box.width / 2, top + box.top + box.height / 2];
        }
        for (const frame of doc.querySelectorAll('iframe')) {
            const box = frame.getBoundingClientRect();
            const x = left + box.left + frame.clientLeft, y = top + box.top + frame.clientTop;
            let inner = null;
            try { inner = frame.contentDocument; } catch (e) {}
            if (inner) { const found = search(inner, x, y); if (found) return found; }
            else if (window.frameTargetAt) return [x + frameTargetAt.x, y + frameTargetAt.y];
        }
        return null;
    };
    const point = search(document, 0, 0);
    return point ? Math.round(point[0]) + ' ' + Math.round(point[1]) : '';
})())";

class TabCountTest : public BrowserPaneTest {
protected:
    void SetUp() override {
        BrowserPaneTest::SetUp();
        server.serve("/inner", {.body = innerFrame});
        otherSite.serve("/inner", {.body = innerFrame});
        memo().SetValue(scriptBefore);
    }

    void servePage(const std::string& content) {
        std::string page = document(content);
        const std::string placeholder = "OTHER_SITE";
        if (const size_t at = page.find(placeholder); at != std::string::npos)
            page.replace(at, placeholder.size(), otherSite.url(""));
        server.serve("/page", {.body = page});
    }

    // A fresh load of the page as the user makes it, left until it has done what it does after loading.
    void loadFresh(const std::string& settledTitle) {
        loadTyped(server.url("/page"));
        ASSERT_TRUE(waitForTitle(settledTitle)) << title();
        // Layout and the frames' own reports.
        pumpEvents(300ms);
    }

    // How many times the page said the focus landed, on the target or anywhere.
    size_t focusReports(bool targetOnly) {
        size_t count = 0;
        for (const RecordingHttpServer* site : {&server, &otherSite})
            for (const auto& request : site->requestsFor("/focused"))
                if (!targetOnly || request.target.find("?target") != std::string::npos) ++count;
        return count;
    }

    // Real Tab presses, one at a time, until the target has the focus; nothing when a press moves the
    // focus to nothing of the page (it left the page or did not move) first.
    std::optional<int> pressesToTarget(Keyboard& keys, int atMost = 30) {
        const size_t targetBefore = focusReports(true);
        for (int presses = 1; presses <= atMost; ++presses) {
            const size_t before = focusReports(false);
            keys.press(WXK_TAB);
            if (!waitFor([&] { return focusReports(false) > before; }, 3s)) return std::nullopt;
            // A page may pass the focus on at once; where it ends counts.
            pumpEvents(150ms);
            if (focusReports(true) > targetBefore) return presses;
        }
        return std::nullopt;
    }

    wxPoint clickPointOnScreen() {
        std::string point;
        waitFor([&] { return !(point = evaluate(whereToClick)).empty(); }, 5s);
        int x = 0, y = 0;
        if (std::sscanf(point.c_str(), "%d %d", &x, &y) != 2)
            throw std::runtime_error("no element to click on the page: " + point);
        return screenPointOf(GTK_WIDGET(view()), wxPoint(x, y));
    }

    void rightClickTarget() { rightClickRealPointer(clickPointOnScreen()); }

    // Clicks the first item of the menu that popped up, the counter's, with the real pointer.
    void chooseCountItem() {
        std::vector<GtkWidget*> items;
        ASSERT_TRUE(waitFor([&] { return !(items = poppedUpMenuItems()).empty(); }, 5s)) << "no menu";
        ASSERT_EQ(labelIn(items.front()), countItemLabel);
        clickRealPointer(items.front());
    }

    std::string barText() { return shownText(messageBar(pane())); }

    // The count's own message, once it has come: the count's lasting state has gone, and the bar shows what
    // it appended or why it appended nothing (the message of an earlier count stays on view until then).
    void waitForCountMessage() {
        const PageMessageBar::Widgets& bar = messageBar(pane());
        ASSERT_TRUE(waitFor(
            [&] {
                const std::string text = barText();
                return !gtk_widget_get_visible(bar.stop) &&
                       (text.find("を追加しました") != std::string::npos ||
                        text.find("何も追加していません") != std::string::npos);
            },
            countTimeout))
            << barText();
    }

    static void expectWarnings(const std::string& text, unsigned expected) {
        for (const WarningText& warning : warningTexts)
            EXPECT_EQ(text.find(warning.text) != std::string::npos, (expected & warning.warning) != 0)
                << warning.text << " in\n"
                << text;
    }

    const std::string scriptBefore = "Tai-Open(x)\n";
    RecordingHttpServer otherSite;
};

class TabCountReachedTest : public TabCountTest, public testing::WithParamInterface<ReachedCase> {};

// The count the menu appends is the number of real Tab presses that bring the focus from a fresh load
// of the page to the element, and the bar names what may make it differ elsewhere.
TEST_P(TabCountReachedTest, AppendsTheTabPressesMeasuredWithTheKeyboard) {
    const ReachedCase& page = GetParam();
    servePage(page.page);
    // The ground truth: real Tab presses on a fresh load.
    ASSERT_NO_FATAL_FAILURE(loadFresh(page.settledTitle));
    ASSERT_NO_FATAL_FAILURE(givePageTheKeyboard());
    Keyboard keys(*form);
    const std::optional<int> truth = pressesToTarget(keys);
    ASSERT_TRUE(truth.has_value()) << "the real Tab key never reached the target";
    std::printf("%s: Tab reaches the target after %d presses\n", page.name, *truth);

    ASSERT_NO_FATAL_FAILURE(loadFresh(page.settledTitle));
    if (page.checkMarks) {
        const MarkColours before = markColoursOnScreen(view());
        ASSERT_FALSE(before.red || before.green) << "the page itself shows a mark's colour";
    }
    if (page.opening == Opening::shiftF10) {
        // The keyboard's way to the menu: the focus on the element, then Shift+F10.
        ASSERT_NO_FATAL_FAILURE(givePageTheKeyboard());
        ASSERT_EQ(pressesToTarget(keys), truth);
        keys.press(WXK_F10, wxMOD_SHIFT);
    } else {
        rightClickTarget();
    }
    ASSERT_NO_FATAL_FAILURE(chooseCountItem());
    ASSERT_NO_FATAL_FAILURE(waitForCountMessage());

    const std::string line = "Tab[" + std::to_string(*truth) + "]";
    EXPECT_EQ(memo().GetValue().utf8_string(), scriptBefore + line + "\n") << barText();
    EXPECT_NE(barText().find(line + " を追加しました"), std::string::npos) << barText();
    expectWarnings(barText(), page.warnings);

    if (page.checkMarks) {
        // The stops before the target in red, the target's number and outline in green.
        MarkColours marks;
        EXPECT_TRUE(waitFor(
            [&] {
                marks = markColoursOnScreen(view());
                return marks.red && marks.green;
            },
            5s))
            << "red " << marks.red << ", green " << marks.green;
        // One legible mark a press, several on a frame of another site standing for the stops in it, and
        // none over a field or link (where a page leaves a mark no free place, it may take a frame's corner).
        std::vector<MarkOnScreen> shown;
        waitFor([&] { return (shown = marksOnScreen(view())).size() == static_cast<size_t>(*truth); }, 3s);
        EXPECT_EQ(shown.size(), static_cast<size_t>(*truth));
        EXPECT_EQ(marksBesideTheirElements(shown, elementBoxesIn(view(), "a, input"),
                                           gtk_widget_get_allocated_height(GTK_WIDGET(view()))),
                  "");
    }
}

// The case's name, not its bytes, in the test's description.
void PrintTo(const ReachedCase& page, std::ostream* out) {
    *out << page.name;
}

INSTANTIATE_TEST_SUITE_P(Pages, TabCountReachedTest, testing::ValuesIn(reachedCases),
                         [](const testing::TestParamInfo<ReachedCase>& page) { return page.param.name; });

// Links, check boxes, a radio button and fields, two of them in a box that scrolls, on a page that scrolls:
// the button is the tenth Tab stop.
constexpr const char* pageOfMarkedStops =
    R"(<style>body { margin: 12px; } label { margin-right: 12px; }</style> <h3><span id=heading>会員ページ</span></h3>
    <p><a id=home href=#1>ホーム</a> | <a id=help href=#2>ヘルプ</a> | <a id=about href=#3>会社概要</a></p>
    <p><label><input type=checkbox id=keep> <span id=keepLabel>保存する</span></label><label><input
        type=checkbox id=tell> <span id=tellLabel>通知する</span></label>
        <label><input type=radio name=answer id=yes checked> <span id=yesLabel>はい</span></label></p>
    <div id=box tabindex=-1 style="height: 90px; width: 300px; overflow: auto; border: 1px solid gray">
        <p><a id=terms href=#4>規約</a></p><p><input id=name placeholder=名前></p><div style="height: 300px"></div></div>
    <p><input id=user placeholder=ID> <button id=send data-target>送信</button></p>
    <div style="height: 1500px"></div>)";
constexpr const char* markedStops = "a, input, button";
// The text that tells the user which control a mark is at.
constexpr const char* textOfMarkedStops = "#heading, #keepLabel, #tellLabel, #yesLabel";

// Each mark stands beside its element, leaving the element's text and control and the labels beside it in
// sight, and stays beside it as the page and a box in it scroll.
TEST_F(TabCountTest, MarksStandBesideTheirElementsAndFollowThemAsThePageScrolls) {
    servePage(pageOfMarkedStops);
    ASSERT_NO_FATAL_FAILURE(loadFresh("ready"));
    rightClickTarget();
    ASSERT_NO_FATAL_FAILURE(chooseCountItem());
    ASSERT_NO_FATAL_FAILURE(waitForCountMessage());
    ASSERT_NE(barText().find("Tab[10] を追加しました"), std::string::npos) << barText();
    const int viewHeight = gtk_widget_get_allocated_height(GTK_WIDGET(view()));
    std::vector<MarkOnScreen> marks;
    waitFor([&] { return (marks = marksOnScreen(view())).size() >= 10; }, 5s);
    EXPECT_EQ(marks.size(), 10u) << "a mark of its own for each stop";
    EXPECT_EQ(std::ranges::count_if(marks, &MarkOnScreen::target), 1);
    EXPECT_EQ(marksBesideTheirElements(marks, elementBoxesIn(view(), markedStops), viewHeight), "");
    EXPECT_EQ(marksOver(marks, elementBoxesIn(view(), textOfMarkedStops)), "");

    evaluate("document.getElementById('box').scrollTop = 12; scrollBy(0, 40); ''");
    pumpEvents(300ms);
    marks = marksOnScreen(view());
    EXPECT_EQ(marksBesideTheirElements(marks, elementBoxesIn(view(), markedStops), viewHeight), "");
    EXPECT_EQ(marksOver(marks, elementBoxesIn(view(), textOfMarkedStops)), "");
}

// The bar below the page takes the view's lower part while it shows the count and its result: a target at
// the bottom of the view comes up from under it.
TEST_F(TabCountTest, TheBarLeavesTheElementItCountsToInSight) {
    servePage("<p>…</p>");
    ASSERT_NO_FATAL_FAILURE(loadFresh("ready"));
    const PageMessageBar::Widgets& bar = messageBar(pane());
    ASSERT_FALSE(barShown(bar));
    const int heightWithoutBar = gtk_widget_get_allocated_height(GTK_WIDGET(view()));
    servePage("<div style='height: " + std::to_string(heightWithoutBar - 60) +
              "px'></div><p><input id=user> <button id=send data-target>送信</button></p>"
              "<div style='height: 2000px'></div>");
    ASSERT_NO_FATAL_FAILURE(loadFresh("ready"));
    const auto targetInSight = [&] {
        const std::vector<ElementBox> target = elementBoxesIn(view(), "[data-target]");
        return target.size() == 1 && target[0].box.top >= 0 &&
               target[0].box.bottom <= gtk_widget_get_allocated_height(GTK_WIDGET(view()));
    };
    ASSERT_TRUE(targetInSight()) << "the page does not start with the target in sight";

    rightClickTarget();
    ASSERT_NO_FATAL_FAILURE(chooseCountItem());
    ASSERT_TRUE(waitFor([&] { return gtk_widget_get_visible(bar.stop); }, 5s))
        << "the count's state never showed";
    EXPECT_TRUE(waitFor(targetInSight, 3s)) << "under the bar while counting";
    ASSERT_NO_FATAL_FAILURE(waitForCountMessage());
    EXPECT_TRUE(waitFor(targetInSight, 3s)) << "under the bar once counted";
    EXPECT_TRUE(waitFor(
        [&] {
            const std::vector<MarkOnScreen> marks = marksOnScreen(view());
            return std::ranges::any_of(marks, &MarkOnScreen::target);
        },
        3s))
        << "the target's mark is not in sight";
}

struct RefusedCase {
    const char* name;
    std::string page;
    const char* barSays;
};

const RefusedCase refusedCases[] = {
    {.name = "DisabledControl",
     .page = R"(<input id=a> <input id=off disabled data-target value=off> <input id=b>)",
     .barSays = "には Tab では届きません (無効になっています)。何も追加していません。"},
    {.name = "PageSwallowsTab",
     .page = R"(<a href=#x>x</a> <input id=c data-target>
                <script>addEventListener('keydown', (event) => {
                    if (event.key === 'Tab') event.preventDefault(); });</script>)",
     .barSays = "ページが Tab でフォーカスを動かさなくなりました"},
};

class TabCountRefusedTest : public TabCountTest, public testing::WithParamInterface<RefusedCase> {};

// Where the real Tab key never reaches the element, nothing is appended and the bar says why.
TEST_P(TabCountRefusedTest, AppendsNothingAndTellsWhy) {
    const RefusedCase& page = GetParam();
    servePage(page.page);
    ASSERT_NO_FATAL_FAILURE(loadFresh("ready"));
    ASSERT_NO_FATAL_FAILURE(givePageTheKeyboard());
    Keyboard keys(*form);
    ASSERT_EQ(pressesToTarget(keys), std::nullopt) << "the real Tab key reached the target";

    ASSERT_NO_FATAL_FAILURE(loadFresh("ready"));
    rightClickTarget();
    ASSERT_NO_FATAL_FAILURE(chooseCountItem());
    ASSERT_NO_FATAL_FAILURE(waitForCountMessage());
    EXPECT_NE(barText().find(page.barSays), std::string::npos) << barText();
    EXPECT_EQ(memo().GetValue().utf8_string(), scriptBefore);
}

void PrintTo(const RefusedCase& page, std::ostream* out) {
    *out << page.name;
}

INSTANTIATE_TEST_SUITE_P(Pages, TabCountRefusedTest, testing::ValuesIn(refusedCases),
                         [](const testing::TestParamInfo<RefusedCase>& page) { return page.param.name; });

// The count ends in the engine's callbacks, outside any window's handler; a line the editor cannot take
// is shown there in the error box all the same, and the counter goes on to the next count.
TEST_F(TabCountTest, ALineTheEditorCannotTakeIsShownAndTheNextCountIsAppended) {
    refuseNextLine(std::make_exception_ptr(mirunea::editorCapacityExceeded()));
    servePage(R"(<input id=a> <input id=b> <input id=c data-target>)");
    ASSERT_NO_FATAL_FAILURE(loadFresh("ready"));
    DialogRecorder recorder;
    rightClickTarget();
    ASSERT_NO_FATAL_FAILURE(chooseCountItem());
    ASSERT_TRUE(waitFor([&] { return recorder.dialogsShown > 0; }, countTimeout)) << barText();
    ASSERT_EQ(recorder.messageBoxes.size(), 1u);
    EXPECT_EQ(recorder.messageBoxes[0].caption, "ミルネア");
    EXPECT_EQ(recorder.messageBoxes[0].message, "文字列の大きさが メモ の制限を越えました.");
    EXPECT_TRUE(recorder.messageBoxes[0].style & wxICON_ERROR);
    EXPECT_EQ(linesTaken, std::vector<std::string>{});

    rightClickTarget();
    ASSERT_NO_FATAL_FAILURE(chooseCountItem());
    ASSERT_NO_FATAL_FAILURE(waitForCountMessage());
    EXPECT_EQ(linesTaken, std::vector<std::string>{"Tab[3]"});
    EXPECT_NE(barText().find("Tab[3] を追加しました"), std::string::npos) << barText();
    EXPECT_EQ(recorder.dialogsShown, 1);
}

// The first count is not dropped for a second asked for at once: the second is refused with a word.
TEST_F(TabCountTest, ASecondCountWhileOneRunsIsRefusedAndTheFirstAppends) {
    servePage(R"(<input id=a> <input id=b> <input id=c data-target>)");
    ASSERT_NO_FATAL_FAILURE(loadFresh("ready"));
    for (int count = 0; count < 2; ++count) {
        rightClickTarget();
        ASSERT_NO_FATAL_FAILURE(chooseCountItem());
    }
    EXPECT_NE(barText().find(mirunea::tabCountBusyMessage()), std::string::npos) << barText();
    ASSERT_TRUE(
        waitFor([&] { return barText().find("Tab[3] を追加しました") != std::string::npos; }, countTimeout))
        << barText();
    pumpEvents(500ms);
    EXPECT_EQ(memo().GetValue().utf8_string(), scriptBefore + "Tab[3]\n");
}

// A count takes a few seconds: the bar shows it with 取消, and closing the bar cancels it too.
TEST_F(TabCountTest, ACountIsCancelledByItsButtonOrByClosingTheBar) {
    servePage(R"(<input id=a> <input id=b> <input id=c data-target>)");
    ASSERT_NO_FATAL_FAILURE(loadFresh("ready"));
    const PageMessageBar::Widgets& bar = messageBar(pane());
    for (const bool byClosing : {false, true}) {
        rightClickTarget();
        ASSERT_NO_FATAL_FAILURE(chooseCountItem());
        ASSERT_TRUE(waitFor([&] { return gtk_widget_get_visible(bar.stop); }, 5s));
        EXPECT_EQ(gtk_button_get_label(GTK_BUTTON(bar.stop)), std::string(mirunea::tabCountCancelLabel));
        if (byClosing) {
            GtkWidget* close = closeButtonOf(bar);
            ASSERT_NE(close, nullptr);
            clickRealPointer(close);
            EXPECT_FALSE(barShown(bar));
        } else {
            clickRealPointer(bar.stop);
            EXPECT_NE(barText().find(mirunea::tabCountCancelledMessage()), std::string::npos) << barText();
        }
        // Long past the two seconds an uncancelled count of this page takes.
        pumpEvents(std::chrono::seconds(8));
        EXPECT_EQ(memo().GetValue().utf8_string(), scriptBefore) << byClosing;
        EXPECT_FALSE(gtk_widget_get_visible(bar.stop));
    }
}

// A login written as a new user writes it: Tai-Open, a count to the ID field, Tai-ID, a count to the
// password field, Tai-Pass. The second count starts where the first lines leave the focus, and the page
// gets the stand-in ID typed with real keys there.
TEST_F(TabCountTest, ASecondCountStartsWhereTheScriptLeavesTheFocus) {
    servePage(
        R"(<p><a href=#1>ホーム</a> <a href=#2>ヘルプ</a> <a href=#3>会社概要</a> <a href=#4>お問い合わせ</a></p>
        <label>ログインID <input id=user></label> <label>パスワード <input id=pass type=password></label>
        <label><input type=checkbox> ログインしたままにする</label> <button>ログイン</button>
        <p><a href=#5>利用規約</a> <a href=#6>プライバシー</a> <a href=#7>サイトマップ</a></p>
        <script>document.getElementById('user').addEventListener('input', (event) =>
            fetch('/typed?' + encodeURIComponent(event.target.value), {cache: 'no-store'}));</script>)");
    memo().SetValue("");
    ASSERT_NO_FATAL_FAILURE(loadFresh("ready"));
    clickRealPointer(findControl(*form, "Button2").GetHandle());
    const std::string open = "Tai-Open=" + server.url("/page");
    // The lines as the editor holds them, whatever break it ends with.
    const auto script = [&] {
        std::string text = memo().GetValue().utf8_string();
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        return text;
    };
    ASSERT_EQ(script(), open);

    const auto countTo = [&](const char* id) {
        evaluate(std::string("document.querySelector('[data-target]')?.removeAttribute('data-target');") +
                 "document.getElementById('" + id + "').setAttribute('data-target', ''); ''");
        rightClickTarget();
        ASSERT_NO_FATAL_FAILURE(chooseCountItem());
        ASSERT_NO_FATAL_FAILURE(waitForCountMessage());
    };
    ASSERT_NO_FATAL_FAILURE(countTo("user"));
    EXPECT_NE(barText().find("ページの先頭（1 行目のあと）から「ログインID」の入力欄まで Tab 5 回"),
              std::string::npos)
        << barText();
    clickRealPointer(findControl(*form, "Button11").GetHandle());
    ASSERT_NO_FATAL_FAILURE(countTo("pass"));
    EXPECT_NE(
        barText().find("「ログインID」の入力欄（3 行目のあと）からパスワード欄「パスワード」まで Tab 1 回"),
        std::string::npos)
        << barText();
    clickRealPointer(findControl(*form, "Button12").GetHandle());
    EXPECT_EQ(script(), open + "\nTab[5]\nTai-ID\nTab[1]\nTai-Pass");
    // Back to the field before the focus: Shift+Tab, a line a press.
    ASSERT_NO_FATAL_FAILURE(countTo("user"));
    EXPECT_NE(barText().find(
                  "パスワード欄「パスワード」（5 行目のあと）から「ログインID」の入力欄まで Shift+Tab 1 回"),
              std::string::npos)
        << barText();
    EXPECT_EQ(script(), open + "\nTab[5]\nTai-ID\nTab[1]\nTai-Pass\nShiftTab");
    // Typed out of sight, key by key: the page's last report holds the whole stand-in.
    const auto typed = server.requestsFor("/typed");
    ASSERT_FALSE(typed.empty());
    EXPECT_NE(typed.back().target.find(mirunea::standInFor(mirunea::AccountValue::id)), std::string::npos)
        << typed.back().target;
}

// The page a login form brought cannot be loaded again: the count goes to it through the script's lines.
TEST_F(TabCountTest, APageAFormBroughtIsCountedThroughTheScriptsLines) {
    server.serve("/login", {.body = document(R"(<form method=post action=/page><input id=user name=user>
        <button>ログイン</button></form>)")});
    servePage(R"(<p><a href=#1>お知らせ</a> <a href=#2 data-target>ログアウト</a></p>)");
    const std::string login = server.url("/login");
    memo().SetValue("Tai-Open=" + login + "\nTab[1]\nTai-ID\nTab[1]\nSpace\n");
    loadTyped(login);
    ASSERT_TRUE(waitForTitle("ready"));
    evaluate("document.forms[0].requestSubmit(); ''");
    ASSERT_TRUE(
        waitFor([&] { return !server.requestsFor("/page").empty() && !webkit_web_view_is_loading(view()); },
                pageTimeout));
    ASSERT_EQ(server.requestsFor("/page").back().method, "POST");
    pumpEvents(300ms);
    rightClickTarget();
    ASSERT_NO_FATAL_FAILURE(chooseCountItem());
    ASSERT_NO_FATAL_FAILURE(waitForCountMessage());
    EXPECT_NE(barText().find("ページの先頭（5 行目のあと）から「ログアウト」のリンクまで Tab 2 回"),
              std::string::npos)
        << barText();
    EXPECT_NE(barText().find("フォームを送って出たページ"), std::string::npos) << barText();
    // The count reached the page as the script does: the login's own form was sent again, by POST.
    EXPECT_EQ(server.requestsFor("/page").back().method, "POST");
    EXPECT_GE(server.requestsFor("/page").size(), 3u);
}

// A page's fields as a user builds a script for them with the counter: each target in turn is counted and
// its palette line clicked; then the script is carried out with real keys in the pane from a fresh load,
// and each test value must land in its own field, as the page itself reports.
struct ScriptedTarget {
    const char* id;
    const char* paletteButton;  // the line after the count: Tai-ID, Tai-Pass, Tai-mail or Space
    const char* value;          // what the field must hold in the end; "" for a button
};

struct CountedPage {
    const char* name;
    std::string content;
    std::vector<ScriptedTarget> targets;
    std::vector<std::string> script;  // after the Tai-Open line
};

void PrintTo(const CountedPage& page, std::ostream* out) {
    *out << page.name;
}

// The values the replay types, as the palette's lines name them.
constexpr const char* testId = "taro01";
constexpr const char* testPassword = "Pw-9qZ7x";
constexpr const char* testMail = "taro@example.jp";

// Every field reports what it holds whenever it changes (the test values need no escaping in an address).
// Each report tells its time: the reports of one typed value may reach the server out of order, and the
// counter's own pages report too.
constexpr const char* valueReport = R"(<script>
addEventListener('input', (event) => fetch('/value?' + (performance.timeOrigin + performance.now()) + '&' +
    event.target.id + '=' + event.target.value, {cache: 'no-store'}), true);
</script>)";

const CountedPage countedPages[] = {
    {.name = "Login",
     .content =
         R"(<p><a href=#1>ホーム</a> <a href=#2>ヘルプ</a> <a href=#3>会社概要</a> <a href=#4>お問い合わせ</a></p>
        <label>ログインID <input id=user></label> <label>パスワード <input id=pass type=password></label>
        <label><input type=checkbox id=keep> ログインしたままにする</label> <button id=login>ログイン</button>
        <p><a href=#5>利用規約</a> <a href=#6>プライバシー</a> <a href=#7>サイトマップ</a></p>)",
     .targets = {{"user", "Button11", testId}, {"pass", "Button12", testPassword}, {"login", "Button9", ""}},
     .script = {"Tab[5]", "Tai-ID", "Tab[1]", "Tai-Pass", "Tab[2]", "Space"}},
    {.name = "Registration",
     .content = R"(<label>メールアドレス <input id=mail type=email></label>
        <label>メールアドレス（確認） <input id=mail2 type=email></label>
        <label>パスワード <input id=pass type=password></label> <label>パスワード（確認） <input id=pass2 type=password></label>
        <label>お名前 <input id=name></label> <button id=send>登録する</button>)",
     .targets = {{"mail", "Button15", testMail},
                 {"mail2", "Button15", testMail},
                 {"pass", "Button12", testPassword},
                 {"pass2", "Button12", testPassword},
                 {"name", "Button11", testId},
                 {"send", "Button9", ""}},
     .script = {"Tab[1]", "Tai-mail", "Tab[1]", "Tai-mail", "Tab[1]", "Tai-Pass", "Tab[1]", "Tai-Pass",
                "Tab[1]", "Tai-ID", "Tab[1]", "Space"}},
    // The page puts the focus on the ID field itself: no Tab before Tai-ID.
    {.name = "AutofocusId",
     .content = R"(<a href=#1>ヘルプ</a> <input id=user autofocus> <input id=pass type=password>)",
     .targets = {{"user", "Button11", testId}, {"pass", "Button12", testPassword}},
     .script = {"Tai-ID", "Tab[1]", "Tai-Pass"}},
    // A radio group is one stop, a select another.
    {.name = "RadioGroupAndSelectFirst",
     .content = R"(<input type=radio name=plan id=a checked> <input type=radio name=plan id=b>
        <select id=pref><option>東京<option>大阪</select> <input id=user> <input id=pass type=password>)",
     .targets = {{"user", "Button11", testId}, {"pass", "Button12", testPassword}},
     .script = {"Tab[3]", "Tai-ID", "Tab[1]", "Tai-Pass"}},
    // A login widget in a frame of the same site: its fields report from inside it.
    {.name = "LoginInAFrame",
     .content = R"html(<a href=#1>ホーム</a> <iframe src=/inner-login></iframe> <a href=#2>ヘルプ</a>)html",
     .targets = {{"user", "Button11", testId}, {"pass", "Button12", testPassword}},
     .script = {"Tab[2]", "Tai-ID", "Tab[1]", "Tai-Pass"}},
    // The password field shows only after 次へ; the count to it carries out the 次へ first.
    {.name = "TwoStepLogin",
     .content =
         R"html(<input id=user> <button id=next onclick="document.getElementById('step2').hidden = false;
            document.getElementById('pass').focus()">次へ</button>
        <p id=step2 hidden><a href=#1>戻る</a> <input id=pass type=password></p>)html",
     .targets = {{"user", "Button11", testId}, {"next", "Button9", ""}, {"pass", "Button12", testPassword}},
     .script = {"Tab[1]", "Tai-ID", "Tab[1]", "Space", "Tai-Pass"}},
};

// Pages whose script the test writes, plays or replays, and whose fields report what they hold.
class ScriptedPageTest : public TabCountTest {
protected:
    void serveCountedPage(const CountedPage& page) {
        servePage(std::string(valueReport) + page.content);
        server.serve("/inner-login", {.body = document(std::string(valueReport) +
                                                       "<input id=user> <input id=pass type=password>")});
    }

    // The script's lines after Tai-Open, carried out as the automation program carries them out, with
    // real keys and the test values.
    void playWithRealKeys(const std::vector<std::string>& lines, bool fromAFreshLoad = true) {
        if (fromAFreshLoad) loadFresh("ready");
        ASSERT_NO_FATAL_FAILURE(givePageTheKeyboard());
        Keyboard keys(*form);
        for (const mirunea::ScriptStep& step : mirunea::scriptSteps(joinedLines(lines))) {
            if (const auto* press = std::get_if<mirunea::PressKey>(&step.action)) {
                for (int time = 0; time < press->times; ++time) {
                    if (press->key == mirunea::RecordedKey::tab) keys.press(WXK_TAB);
                    if (press->key == mirunea::RecordedKey::shiftTab) keys.press(WXK_TAB, wxMOD_SHIFT);
                    if (press->key == mirunea::RecordedKey::space) keys.press(WXK_SPACE);
                    pumpEvents(150ms);
                }
            } else if (const auto* typing = std::get_if<mirunea::TypeAccountValue>(&step.action)) {
                using mirunea::AccountValue;
                keys.type(typing->value == AccountValue::id         ? testId
                          : typing->value == AccountValue::password ? testPassword
                                                                    : testMail);
                pumpEvents(300ms);
            } else {
                FAIL() << "the replay does not carry out line " << step.lineNumber << ": " << step.line;
            }
        }
        pumpEvents(500ms);
    }

    static std::string joinedLines(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }

    // Chooses the item of the page's context menu, opened on the page's lower right corner, with the real
    // pointer.
    void chooseInPageMenu(size_t item, const std::string& label) {
        GtkWidget* webView = GTK_WIDGET(view());
        rightClickRealPointer(screenPointOf(webView, wxPoint(gtk_widget_get_allocated_width(webView) - 20,
                                                             gtk_widget_get_allocated_height(webView) - 20)));
        std::vector<GtkWidget*> items;
        ASSERT_TRUE(waitFor([&] { return (items = poppedUpMenuItems()).size() > item; }, 5s)) << "no menu";
        ASSERT_EQ(labelIn(items[item]), label);
        clickRealPointer(items[item]);
    }

    // Starts playing the script in the editor from the pane's context menu.
    void startPlayFromTheMenu() {
        ASSERT_NO_FATAL_FAILURE(chooseInPageMenu(2, mirunea::ScriptPlayer::menuLabel));
        ASSERT_TRUE(waitFor([&] { return gtk_widget_get_visible(messageBar(pane()).stop); }, 5s))
            << barText();
    }

    // Plays the script in the editor to its end, answering each question whether to go on with the button
    // the user would click. While a question waits, the page's server hears nothing of the form.
    void playFromTheMenu(bool goOn = true) {
        ASSERT_NO_FATAL_FAILURE(startPlayFromTheMenu());
        const PageMessageBar::Widgets& bar = messageBar(pane());
        for (;;) {
            ASSERT_TRUE(
                waitFor([&] { return gtk_widget_get_visible(bar.ok) || !gtk_widget_get_visible(bar.stop); },
                        countTimeout))
                << barText();
            if (!gtk_widget_get_visible(bar.ok)) break;
            const size_t sentBefore = server.requestsFor("/sent").size();
            pumpEvents(300ms);
            EXPECT_EQ(server.requestsFor("/sent").size(), sentBefore) << "sent before the user said so";
            clickRealPointer(goOn ? bar.ok : bar.cancel);
            ASSERT_TRUE(waitFor([&] { return !gtk_widget_get_visible(bar.ok); }, 5s));
        }
        pumpEvents(500ms);
    }

    // What the page last reported the field held.
    std::string lastValueOf(const std::string& id) {
        std::string value;
        double latest = 0;
        for (const auto& request : server.requestsFor("/value")) {
            const std::string query = request.target.substr(std::string("/value?").size());
            const size_t separator = query.find('&');
            const std::string field = "&" + id + "=";
            if (separator == std::string::npos || query.compare(separator, field.size(), field) != 0)
                continue;
            double time = 0;
            std::from_chars(query.data(), query.data() + separator, time);
            if (time >= latest) {
                latest = time;
                value = query.substr(separator + field.size());
            }
        }
        return value;
    }

    // The field's last reported value once it is the expected one, or after a while what it is then: a
    // report may still be on its way when the keys are done.
    std::string settledValueOf(const std::string& id, const std::string& expected) {
        waitFor([&] { return lastValueOf(id) == expected; }, 5s);
        return lastValueOf(id);
    }
};

class CountedScriptTest : public ScriptedPageTest, public testing::WithParamInterface<CountedPage> {};

TEST_P(CountedScriptTest, TheScriptTheCounterBuildsPutsEachValueInItsField) {
    const CountedPage& page = GetParam();
    serveCountedPage(page);
    memo().SetValue("");
    ASSERT_NO_FATAL_FAILURE(loadFresh("ready"));
    address().SetValue(wxString::FromUTF8(server.url("/page")));
    clickRealPointer(findControl(*form, "Button2").GetHandle());
    for (const ScriptedTarget& target : page.targets) {
        // The target may be in the page's frame.
        evaluate(
            std::string("{ const docs = [document, document.querySelector('iframe')?.contentDocument];") +
            "for (const d of docs) d?.querySelector('[data-target]')?.removeAttribute('data-target');" +
            "document.getElementById('step2')?.removeAttribute('hidden');" +
            "docs.map((d) => d?.getElementById('" + target.id +
            "')).find((e) => e).setAttribute('data-target', ''); } ''");
        rightClickTarget();
        ASSERT_NO_FATAL_FAILURE(chooseCountItem());
        ASSERT_NO_FATAL_FAILURE(waitForCountMessage());
        clickRealPointer(findControl(*form, target.paletteButton).GetHandle());
    }
    std::vector<std::string> lines;
    std::istringstream text(memo().GetValue().utf8_string());
    for (std::string line; std::getline(text, line);)
        if (!line.empty()) lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Tai-Open=" + server.url("/page"));
    lines.erase(lines.begin());
    EXPECT_EQ(lines, page.script) << barText();

    ASSERT_NO_FATAL_FAILURE(playWithRealKeys(lines));
    for (const ScriptedTarget& target : page.targets) {
        if (*target.value == '\0') continue;
        EXPECT_EQ(settledValueOf(target.id, target.value), target.value) << target.id;
    }
}

// The same page recorded as the user presses the keys the counted script holds: the recording writes that
// script, and it puts each value into its field too.
TEST_P(CountedScriptTest, RecordingTheSameKeysWritesTheSameScript) {
    const CountedPage& page = GetParam();
    serveCountedPage(page);
    memo().SetValue("");
    ASSERT_NO_FATAL_FAILURE(loadFresh("ready"));
    ASSERT_NO_FATAL_FAILURE(chooseInPageMenu(1, mirunea::KeyRecorder::startLabel));
    const PageMessageBar::Widgets& bar = messageBar(pane());
    ASSERT_TRUE(waitFor([&] { return std::string(gtk_label_get_text(GTK_LABEL(bar.state))) == "記録中"; },
                        pageTimeout));

    ASSERT_NO_FATAL_FAILURE(playWithRealKeys(page.script, false));
    clickRealPointer(bar.stop);
    std::vector<std::string> lines;
    std::istringstream text(memo().GetValue().utf8_string());
    for (std::string line; std::getline(text, line);)
        if (!line.empty()) lines.push_back(line);
    EXPECT_EQ(lines, page.script) << shownText(bar);
    for (const ScriptedTarget& target : page.targets) {
        if (*target.value == '\0') continue;
        EXPECT_EQ(settledValueOf(target.id, target.value), target.value) << target.id;
    }
}

// The counted script played in the pane: each stand-in lands in its field, as the page itself reports,
// and the play ends saying nothing went wrong. The script is not changed.
TEST_P(CountedScriptTest, PlayingTheScriptPutsEachStandInInItsField) {
    const CountedPage& page = GetParam();
    serveCountedPage(page);
    const std::string script = "Tai-Open=" + server.url("/page") + "\n" + joinedLines(page.script);
    memo().SetValue(wxString::FromUTF8(script));
    ASSERT_NO_FATAL_FAILURE(loadFresh("ready"));
    ASSERT_NO_FATAL_FAILURE(playFromTheMenu());
    EXPECT_NE(barText().find("試し実行が終わりました"), std::string::npos) << barText();
    EXPECT_EQ(memo().GetValue().utf8_string(), script);
    using mirunea::AccountValue;
    for (const ScriptedTarget& target : page.targets) {
        if (*target.value == '\0') continue;
        const std::string button = target.paletteButton;
        const AccountValue value = button == "Button12"   ? AccountValue::password
                                   : button == "Button15" ? AccountValue::mailAddress
                                                          : AccountValue::id;
        EXPECT_EQ(settledValueOf(target.id, mirunea::standInFor(value)), mirunea::standInFor(value))
            << target.id;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, CountedScriptTest, testing::ValuesIn(countedPages));

// A script gone wrong, played in the pane: the play stops at the line that goes wrong, selects it in the
// editor and says what happened.
struct WrongScript {
    const char* name;
    const char* page;  // of countedPages, or "LateSecondStep"
    std::vector<std::string> script;
    int wrongLine;
    const char* said;
};

void PrintTo(const WrongScript& wrong, std::ostream* out) {
    *out << wrong.name;
}

// The second step shows two seconds after 次へ, as a page that asks its server first does.
const CountedPage lateSecondStep = {
    .name = "LateSecondStep",
    .content = R"html(<input id=user> <button id=next onclick="setTimeout(() => {
            document.getElementById('step2').hidden = false; document.getElementById('pass').focus(); }, 2000)">次へ</button>
        <p id=step2 hidden><a href=#1>戻る</a> <input id=pass type=password></p>)html",
    .targets = {},
    .script = {}};

const WrongScript wrongScripts[] = {
    {"OneTabTooMany",
     "Login",
     {"Tab[6]", "Tai-ID", "Tab[1]", "Tai-Pass"},
     3,
     "パスワード欄「パスワード」に ID を入力することになります"},
    {"OneTabTooFew",
     "Login",
     {"Tab[4]", "Tai-ID", "Tab[1]", "Tai-Pass"},
     3,
     "文字を入力する欄ではありません"},
    {"PlaceholderLeftIn", "Login", {"Tab[*]", "Tai-ID"}, 2, "Tab[*]"},
    {"PasswordWhereTheIdFieldHasTheFocus", "Login", {"Tab[5]", "Tai-Pass"}, 3, "パスワード欄ではありません"},
    {"NoWaitBeforeTheNextStepsLines",
     "LateSecondStep",
     {"Tab[1]", "Tai-ID", "Tab[1]", "Space", "Tai-Pass"},
     6,
     "パスワード欄ではありません"},
};

class WrongScriptTest : public ScriptedPageTest, public testing::WithParamInterface<WrongScript> {};

TEST_P(WrongScriptTest, APlayStopsAtTheLineThatGoesWrongAndSelectsIt) {
    const WrongScript& wrong = GetParam();
    const std::string pageName = wrong.page;
    const CountedPage* page = &lateSecondStep;
    for (const CountedPage& counted : countedPages)
        if (counted.name == pageName) page = &counted;
    serveCountedPage(*page);
    const std::string script = "Tai-Open=" + server.url("/page") + "\n" + joinedLines(wrong.script);
    memo().SetValue(wxString::FromUTF8(script));
    ASSERT_NO_FATAL_FAILURE(loadFresh("ready"));
    ASSERT_NO_FATAL_FAILURE(playFromTheMenu());
    const std::string said = barText();
    EXPECT_NE(said.find("試し実行は " + std::to_string(wrong.wrongLine) + " 行目"), std::string::npos)
        << said;
    EXPECT_NE(said.find(wrong.said), std::string::npos) << said;
    // The script's lines are the Tai-Open line, then wrong.script.
    EXPECT_EQ(memo().GetStringSelection().utf8_string(), wrong.script.at(wrong.wrongLine - 2));
    EXPECT_EQ(memo().GetValue().utf8_string(), script);
}

INSTANTIATE_TEST_SUITE_P(Scripts, WrongScriptTest, testing::ValuesIn(wrongScripts),
                         [](const testing::TestParamInfo<WrongScript>& wrong) { return wrong.param.name; });

// With wait[3] before the second step's lines, the same script plays to its end.
TEST_F(ScriptedPageTest, TheWaitTheAutomationProgramNeedsMakesTheLateStepPlay) {
    serveCountedPage(lateSecondStep);
    memo().SetValue(wxString::FromUTF8("Tai-Open=" + server.url("/page") +
                                       "\nTab[1]\nTai-ID\nTab[1]\nSpace\nwait[3]\nTai-Pass\n"));
    ASSERT_NO_FATAL_FAILURE(loadFresh("ready"));
    ASSERT_NO_FATAL_FAILURE(playFromTheMenu());
    EXPECT_NE(barText().find("試し実行が終わりました"), std::string::npos) << barText();
    const std::string password = mirunea::standInFor(mirunea::AccountValue::password);
    EXPECT_EQ(settledValueOf("pass", password), password);
}

// A play ends at once by its stop button, by Esc in the page, by another address loaded, a recording or a
// count, and leaves the page it played. The page cancels the context menu: the program's own menu offers
// the play.
TEST_F(ScriptedPageTest, APlayEndsByItsButtonByEscOrWhenSomethingElseTakesThePage) {
    CountedPage page = countedPages[0];
    page.content += "<script>addEventListener('contextmenu', (event) => event.preventDefault());</script>";
    serveCountedPage(page);
    server.serve("/other", {.body = document("<p>別のページ</p>")});
    const std::string script = "Tai-Open=" + server.url("/page") + "\nTab[5]\nwait[30]\nTai-ID\n";
    const PageMessageBar::Widgets& bar = messageBar(pane());
    const auto state = [&] { return std::string(gtk_label_get_text(GTK_LABEL(bar.state))); };
    const auto playing = [&] {
        return gtk_widget_get_visible(bar.stop) && state().rfind("試し実行中", 0) == 0;
    };
    for (const std::string how : {"button", "Esc", "address", "recording", "count"}) {
        SCOPED_TRACE(how);
        memo().SetValue(wxString::FromUTF8(script));
        ASSERT_NO_FATAL_FAILURE(loadFresh("ready"));
        ASSERT_NO_FATAL_FAILURE(startPlayFromTheMenu());
        ASSERT_TRUE(
            waitFor([&] { return state().find("3 行目 wait[30]") != std::string::npos; }, countTimeout))
            << state();
        if (how == "button") {
            clickRealPointer(bar.stop);
        } else if (how == "Esc") {
            Keyboard(*form).press(WXK_ESCAPE);
        } else if (how == "address") {
            address().SetValue(wxString::FromUTF8(server.url("/other")));
            clickRealPointer(findControl(*form, "Button4").GetHandle());
        } else if (how == "recording") {
            ASSERT_NO_FATAL_FAILURE(chooseInPageMenu(1, mirunea::KeyRecorder::startLabel));
        } else {
            evaluate("document.getElementById('user').setAttribute('data-target', ''); ''");
            rightClickTarget();
            ASSERT_NO_FATAL_FAILURE(chooseCountItem());
        }
        ASSERT_TRUE(waitFor([&] { return !playing(); }, 5s)) << state();
        if (how == "button" || how == "Esc") {
            EXPECT_NE(barText().find("3 行目「wait[30]」の途中で止めました"), std::string::npos) << barText();
            EXPECT_EQ(evaluate("location.pathname"), "/page");
        }
        // The recording and the count go on; the script's wait[30] would hold the count for a minute.
        if (how == "recording") {
            ASSERT_TRUE(waitFor([&] { return state() == "記録中"; }, pageTimeout)) << state();
            clickRealPointer(bar.stop);
        }
        if (how == "count") {
            ASSERT_STREQ(gtk_button_get_label(GTK_BUTTON(bar.stop)), mirunea::tabCountCancelLabel) << state();
            clickRealPointer(bar.stop);
        }
        ASSERT_TRUE(waitFor([&] { return !gtk_widget_get_visible(bar.stop); }, 5s)) << state();
        pumpEvents(500ms);
        EXPECT_EQ(lastValueOf("user"), "") << "a line after the end ran";
        if (how != "count") {
            EXPECT_EQ(memo().GetValue().utf8_string(), script);
        }
    }
}

// A real form, sent by Space on its button or Alt+Enter in its password field: nothing reaches its server
// until the user says go on, and a no ends the play there.
TEST_F(ScriptedPageTest, NothingIsSentBeforeTheUserSaysGoOn) {
    servePage(std::string(R"(<form action=/sent><input id=user name=user>
        <input id=pass name=pass type=password> <button>ログイン</button></form>)"));
    server.serve("/sent", {.body = document("送信しました")});
    struct Sending {
        const char* lines;
        const char* line;
        int lineNumber;
    };
    for (const Sending sending :
         {Sending{"Tab[1]\nSpace\n", "Space", 7}, Sending{"AltEnter\n", "AltEnter", 6}}) {
        for (const bool goOn : {false, true}) {
            SCOPED_TRACE(std::string(sending.line) + (goOn ? ", yes" : ", no"));
            const size_t sentBefore = server.requestsFor("/sent").size();
            memo().SetValue(wxString::FromUTF8("Tai-Open=" + server.url("/page") +
                                               "\nTab[1]\nTai-ID\nTab[1]\nTai-Pass\n" + sending.lines));
            ASSERT_NO_FATAL_FAILURE(loadFresh("ready"));
            ASSERT_NO_FATAL_FAILURE(playFromTheMenu(goOn));
            const auto sent = server.requestsFor("/sent");
            if (!goOn) {
                EXPECT_EQ(sent.size(), sentBefore);
                EXPECT_NE(barText().find(std::to_string(sending.lineNumber) + " 行目「" + sending.line +
                                         "」の前で止めました"),
                          std::string::npos)
                    << barText();
                EXPECT_EQ(memo().GetStringSelection().utf8_string(), sending.line);
                continue;
            }
            ASSERT_EQ(sent.size(), sentBefore + 1);
            EXPECT_NE(sent.back().target.find("user=testuser01&pass=Testpass0123"), std::string::npos)
                << sent.back().target;
            EXPECT_NE(barText().find("試し実行が終わりました"), std::string::npos) << barText();
        }
    }
    // The play's own stop button, while the question waits, takes the question away with the play.
    memo().SetValue(wxString::FromUTF8("Tai-Open=" + server.url("/page") + "\nTab[3]\nSpace\n"));
    ASSERT_NO_FATAL_FAILURE(loadFresh("ready"));
    const size_t sentBefore = server.requestsFor("/sent").size();
    ASSERT_NO_FATAL_FAILURE(startPlayFromTheMenu());
    const PageMessageBar::Widgets& bar = messageBar(pane());
    ASSERT_TRUE(waitFor([&] { return gtk_widget_get_visible(bar.ok); }, countTimeout)) << barText();
    clickRealPointer(bar.stop);
    ASSERT_TRUE(
        waitFor([&] { return !gtk_widget_get_visible(bar.ok) && !gtk_widget_get_visible(bar.stop); }, 5s))
        << barText();
    EXPECT_NE(barText().find("3 行目「Space」の途中で止めました"), std::string::npos) << barText();
    pumpEvents(500ms);
    EXPECT_EQ(server.requestsFor("/sent").size(), sentBefore);
}

}  // namespace
