#include "core/page_keys/tab_count_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using mirunea::PageElement;
using mirunea::TabCountEnd;
using mirunea::TabCountOutcome;

PageElement element(std::string tag, std::string type = "", std::string role = "") {
    PageElement element;
    element.tag = std::move(tag);
    element.type = std::move(type);
    element.role = std::move(role);
    return element;
}

PageElement labelled(PageElement element, std::string label) {
    element.label = std::move(label);
    return element;
}

// An outcome on the page the address box names, so that only what a case sets shows in the message.
TabCountOutcome outcome(TabCountEnd end, int presses) {
    TabCountOutcome outcome;
    outcome.end = end;
    outcome.presses = presses;
    outcome.countedAddress = outcome.typedAddress = "http://127.0.0.1:8080/login";
    return outcome;
}

// The lines of a message after its first, the result.
std::vector<std::string> linesAfterTheFirst(const std::string& message) {
    std::istringstream stream(message);
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    if (!lines.empty()) lines.erase(lines.begin());
    return lines;
}

TEST(DescribeElement, EachKindOfControlIsNamedAsItsUserSeesIt) {
    struct Case {
        const char* tag;
        const char* type;
        const char* role;
        const char* label;
        const char* text;
        const char* description;
    };
    const Case cases[] = {
        {"input", "text", "", "ユーザーID", "", "「ユーザーID」の入力欄"},
        {"input", "", "", "氏名", "", "「氏名」の入力欄"},
        {"textarea", "", "", "ご意見", "", "「ご意見」の入力欄"},
        {"input", "password", "", "パスワード", "", "パスワード欄「パスワード」"},
        {"button", "", "", "", "ログイン", "「ログイン」ボタン"},
        {"input", "submit", "", "", "送信", "「送信」ボタン"},
        {"input", "image", "", "検索", "", "「検索」ボタン"},
        {"a", "", "", "", "会社概要", "「会社概要」のリンク"},
        {"input", "checkbox", "", "規約に同意", "", "チェックボックス「規約に同意」"},
        {"input", "radio", "", "男性", "", "ラジオボタン「男性」"},
        {"select", "", "", "都道府県", "", "選択リスト「都道府県」"},
        {"input", "file", "", "添付", "", "ファイル選択欄「添付」"},
        {"iframe", "", "", "広告", "", "フレーム「広告」"},
        {"div", "", "", "", "お知らせ", "「お知らせ」の要素"},
        // The page's role says what the user sees, whatever the tag; its first token counts, in any case.
        {"div", "", "button", "", "メニュー", "「メニュー」ボタン"},
        {"a", "", "Button", "", "閉じる", "「閉じる」ボタン"},
        {"span", "", "link button", "", "次へ", "「次へ」のリンク"},
        {"div", "", "switch", "通知", "", "チェックボックス「通知」"},
        {"li", "", "tab", "", "料金", "「料金」のタブ"},
        {"button", "", "presentation", "", "OK", "「OK」ボタン"},
        // Nothing to call it by: just its kind.
        {"input", "email", "", "", "", "メールアドレス欄"},
        {"input", "text", "", "メールアドレス", "", "メールアドレス欄「メールアドレス」"},
        {"input", "password", "", "", "", "パスワード欄"},
        {"button", "", "", "", "", "ボタン"},
        {"div", "", "", "", "", "要素"},
    };
    for (const Case& c : cases) {
        PageElement shown = labelled(element(c.tag, c.type, c.role), c.label);
        shown.text = c.text;
        EXPECT_EQ(mirunea::describeElement(shown), c.description) << c.description;
    }
}

TEST(DescribeElement, TheNameIsWhatThePageShowsBeforeWhatItsCodeCallsIt) {
    struct Case {
        const char* label;
        const char* text;
        const char* placeholder;
        const char* name;
        const char* id;
        const char* description;
    };
    const Case cases[] = {
        {"L", "T", "P", "n", "i", "「L」の入力欄"},
        {"", "T", "P", "n", "i", "「T」の入力欄"},
        {"", "", "P", "n", "i", "「P」の入力欄"},
        {"", "", "", "n", "i", "「n」の入力欄"},
        {"", "", "", "", "i", "「i」の入力欄"},
        // A label of only spaces and line breaks names nothing.
        {" \n\t ", "", "", "n", "", "「n」の入力欄"},
    };
    for (const Case& c : cases) {
        PageElement box = labelled(element("input", "text"), c.label);
        box.text = c.text;
        box.placeholder = c.placeholder;
        box.name = c.name;
        box.id = c.id;
        EXPECT_EQ(mirunea::describeElement(box), c.description) << c.description;
    }
}

TEST(DescribeElement, LongOrBrokenNamesShowOnOneShortLine) {
    std::string thirtyKana;
    for (int i = 0; i < 30; ++i) thirtyKana += "あ";
    const std::string thirtyLetters(30, 'a');
    struct Case {
        std::string label;
        std::string shown;
    };
    const Case cases[] = {
        {thirtyKana, thirtyKana},
        {thirtyKana + "い", thirtyKana + "…"},
        {thirtyLetters + "bcdefghij", thirtyLetters + "…"},
        // A cut right after a space leaves no space before the ellipsis.
        {std::string(29, 'a') + " bcd", std::string(29, 'a') + "…"},
        {"\r\n氏名\t(必須)\x7f\u0085です\u2028。\n", "氏名 (必須) です 。"},
        // Bytes that are no UTF-8 show as replacement characters instead of breaking the text.
        {"a\xff"
         "b\xe3\x81",
         "a\uFFFDb\uFFFD\uFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mirunea::describeElement(labelled(element("a"), c.label)), "「" + c.shown + "」のリンク")
            << c.label;
}

TEST(TabCount, EachEndGivesItsResultAndOnlyAReachedTargetAppendsALine) {
    struct Case {
        TabCountEnd end;
        int presses;
        const char* whyNotATabStop;
        const char* result;
        std::optional<std::string> line;
    };
    const Case cases[] = {
        {TabCountEnd::reached, 3, "", "「送信」ボタンまで Tab 3 回: Tab[3] を追加しました。", "Tab[3]"},
        {TabCountEnd::reached, 120, "", "「送信」ボタンまで Tab 120 回: Tab[120] を追加しました。",
         "Tab[120]"},
        {TabCountEnd::reached, 0, "",
         "「送信」ボタンには、ページを開いた時点でフォーカスがあります: Tab "
         "は要らないので何も追加していません。",
         std::nullopt},
        {TabCountEnd::notInFreshLoad, 0, "",
         "読み込み直したページに「送信」ボタンがありません (開くたびに内容が変わるページかもしれません)。"
         "何も追加していません。",
         std::nullopt},
        {TabCountEnd::notATabStop, 0, "disabled",
         "「送信」ボタンには Tab では届きません (無効になっています)。何も追加していません。", std::nullopt},
        {TabCountEnd::notATabStop, 0, "tabindex=-1",
         "「送信」ボタンには Tab では届きません (ページが Tab "
         "で止まらないようにしています)。何も追加していません。",
         std::nullopt},
        {TabCountEnd::notATabStop, 0, "hidden",
         "「送信」ボタンには Tab では届きません (表示されていません)。何も追加していません。", std::nullopt},
        {TabCountEnd::notATabStop, 0, "", "「送信」ボタンには Tab では届きません。何も追加していません。",
         std::nullopt},
        {TabCountEnd::focusStuck, 4, "",
         "Tab 4 回押したところで、ページが Tab でフォーカスを動かさなくなりました: "
         "「送信」ボタンまで数えられません。"
         "何も追加していません。",
         std::nullopt},
        {TabCountEnd::leftPage, 12, "",
         "Tab 12 回でフォーカスがページの外に出ました: 「送信」ボタンには届きません。何も追加していません。",
         std::nullopt},
        {TabCountEnd::tooManyPresses, 501, "",
         "Tab 500 回押しても「送信」ボタンに届きません。何も追加していません。", std::nullopt},
    };
    PageElement target = element("button");
    target.text = "送信";
    for (const Case& c : cases) {
        TabCountOutcome counted = outcome(c.end, c.presses);
        counted.whyNotATabStop = c.whyNotATabStop;
        EXPECT_EQ(mirunea::tabCountMessage(target, counted), c.result);
        EXPECT_EQ(mirunea::tabCountLines(counted),
                  c.line ? std::vector<std::string>{*c.line} : std::vector<std::string>{})
            << c.result;
    }
}

TEST(TabCount, WarningsAboutTheCountFollowAReachedTargetOnly) {
    const PageElement searchBox = labelled(element("input", "search"), "検索");
    PageElement inFrame = element("input");
    inFrame.inFrame = true;
    PageElement linkInFrame = element("a");
    linkInFrame.inFrame = true;
    PageElement radioInFrame = element("input", "radio");
    radioInFrame.inFrame = radioInFrame.inRadioGroup = true;
    PageElement inShadowTree = element("button");
    inShadowTree.inShadowTree = true;

    const std::string focusMoved =
        "このページは開くと自分でフォーカスを「検索」の入力欄に移すので、そこから数えています。";
    const std::string changed =
        "ページが時間とともに変わります (後から出る内容や切り替わる広告など): 少し前は Tab 2 回、今は Tab 3 "
        "回でした。";
    const std::string neverQuiet = "ページの変化が収まらないので、しばらく待ってから数えました。";
    const std::string orderDiffers = "Tab の順はブラウザによって違うことがあります ";
    const std::string checkOrder = ": ヴォルテナで確かめてください。";
    struct Case {
        const char* what;
        PageElement target;
        TabCountEnd end;
        int presses;
        std::optional<PageElement> focusAtLoad;
        std::optional<int> earlierCount;
        bool pageNeverQuiet;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"plain", element("button"), TabCountEnd::reached, 3, std::nullopt, std::nullopt, false, {}},
        {"focus at load",
         element("button"),
         TabCountEnd::reached,
         3,
         searchBox,
         std::nullopt,
         false,
         {focusMoved}},
        {"focus at load on the target",
         searchBox,
         TabCountEnd::reached,
         0,
         searchBox,
         std::nullopt,
         false,
         {}},
        {"earlier count differs",
         element("button"),
         TabCountEnd::reached,
         3,
         std::nullopt,
         2,
         false,
         {changed}},
        {"earlier count the same", element("button"), TabCountEnd::reached, 3, std::nullopt, 3, false, {}},
        {"never quiet",
         element("button"),
         TabCountEnd::reached,
         3,
         std::nullopt,
         std::nullopt,
         true,
         {neverQuiet}},
        {"in a frame",
         inFrame,
         TabCountEnd::reached,
         3,
         std::nullopt,
         std::nullopt,
         false,
         {orderDiffers + "(フレームの中)" + checkOrder}},
        {"a link by its tag",
         element("a"),
         TabCountEnd::reached,
         3,
         std::nullopt,
         std::nullopt,
         false,
         {orderDiffers + "(リンク)" + checkOrder}},
        {"a link by its role",
         element("span", "", "link"),
         TabCountEnd::reached,
         3,
         std::nullopt,
         std::nullopt,
         false,
         {orderDiffers + "(リンク)" + checkOrder}},
        {"a radio button in a frame",
         radioInFrame,
         TabCountEnd::reached,
         3,
         std::nullopt,
         std::nullopt,
         false,
         {orderDiffers + "(フレームの中・ラジオボタンのグループ)" + checkOrder}},
        {"in a shadow tree",
         inShadowTree,
         TabCountEnd::reached,
         3,
         std::nullopt,
         std::nullopt,
         false,
         {orderDiffers + "(シャドウ DOM の中)" + checkOrder}},
        {"every warning",
         linkInFrame,
         TabCountEnd::reached,
         3,
         searchBox,
         2,
         true,
         {focusMoved, changed, neverQuiet, orderDiffers + "(フレームの中・リンク)" + checkOrder}},
        {"not reached", linkInFrame, TabCountEnd::leftPage, 3, searchBox, 2, true, {}},
    };
    for (const Case& c : cases) {
        TabCountOutcome counted = outcome(c.end, c.presses);
        counted.focusAtLoad = c.focusAtLoad;
        counted.earlierCount = c.earlierCount;
        counted.pageNeverQuiet = c.pageNeverQuiet;
        EXPECT_EQ(linesAfterTheFirst(mirunea::tabCountMessage(c.target, counted)), c.warnings) << c.what;
    }
}

TEST(TabCount, ItWarnsWhenTheCountedPageIsNotTheOneTaiOpenOpens) {
    struct Case {
        const char* typed;
        const char* counted;
        bool warns;
    };
    const Case cases[] = {
        // Loaded as typed, or as a browser shows what was typed.
        {"127.0.0.1:8080/login", "http://127.0.0.1:8080/login", false},
        {"HTTP://Example.COM", "http://example.com/", false},
        {"http://example.com?q=1", "http://example.com/?q=1", false},
        {"http://example.com:80/a#top", "http://example.com/a", false},
        {"https://example.com:443/", "https://example.com/", false},
        {"example.com/日本", "http://example.com/%E6%97%A5%E6%9C%AC", false},
        {"http://example.com/a\r\nmore", "http://example.com/a", false},
        {"about:blank", "about:blank", false},
        // Another page: a link followed, a redirect, a path differing in case, another port.
        {"http://example.com/", "http://example.com/next", true},
        {"http://example.com/", "https://example.com/", true},
        {"http://example.com/A", "http://example.com/a", true},
        {"http://example.com:8080/", "http://example.com/", true},
    };
    const PageElement target = element("button");
    for (const Case& c : cases) {
        TabCountOutcome counted = outcome(TabCountEnd::reached, 3);
        counted.countedAddress = c.counted;
        counted.typedAddress = c.typed;
        const std::vector<std::string> warnings =
            linesAfterTheFirst(mirunea::tabCountMessage(target, counted));
        EXPECT_EQ(warnings.size(), c.warns ? 1u : 0u) << c.typed << " / " << c.counted;
    }

    // The address warning comes whatever the end, after the other warnings.
    TabCountOutcome redirected = outcome(TabCountEnd::notInFreshLoad, 0);
    redirected.typedAddress = "http://example.com/";
    redirected.countedAddress = "http://example.com/login";
    EXPECT_EQ(
        linesAfterTheFirst(mirunea::tabCountMessage(target, redirected)),
        std::vector<std::string>{
            "数えたページ (http://example.com/login) はアドレス欄のアドレスと違います (リンクをたどったか、"
            "転送されました): Tai-Open の行が開くのはアドレス欄のアドレスです。"});
    TabCountOutcome nothingTyped = outcome(TabCountEnd::reached, 3);
    nothingTyped.pageNeverQuiet = true;
    nothingTyped.typedAddress = "";
    nothingTyped.countedAddress = "http://example.com/";
    EXPECT_EQ(linesAfterTheFirst(mirunea::tabCountMessage(target, nothingTyped)),
              (std::vector<std::string>{"ページの変化が収まらないので、しばらく待ってから数えました。",
                                        "アドレス欄が空です: 数えたページ (http://example.com/) を Tai-Open "
                                        "の行で開くには、アドレス欄にそのアドレスを入れてください。"}));
}

TEST(TabCountMessage, TellsWhereACountFromTheScriptStartedOrWhyItCouldNot) {
    const PageElement password = labelled(element("input", "password"), "パスワード");
    TabCountOutcome reached = outcome(TabCountEnd::reached, 1);
    reached.start = mirunea::CountStart::afterScriptLines;
    reached.afterLine = 6;
    reached.startFocus = labelled(element("input", "text"), "ログインID");
    EXPECT_EQ(mirunea::tabCountMessage(password, reached),
              "「ログインID」の入力欄（6 行目のあと）からパスワード欄「パスワード」まで Tab 1 回: Tab[1] "
              "を追加しました。");
    reached.startFocus.reset();
    reached.afterLine = 1;
    EXPECT_EQ(mirunea::tabCountMessage(password, reached).rfind("ページの先頭（1 行目のあと）から", 0), 0u);

    TabCountOutcome before = reached;
    before.backward = true;
    before.presses = 2;
    EXPECT_EQ(mirunea::tabCountMessage(password, before),
              "ページの先頭（1 行目のあと）からパスワード欄「パスワード」まで Shift+Tab 2 回 "
              "(パスワード欄「パスワード」はフォーカスより前にあります): ShiftTab 2 行を追加しました。");

    TabCountOutcome failed = outcome(TabCountEnd::lineNotCarriedOut, 0);
    failed.start = mirunea::CountStart::afterScriptLines;
    failed.failedLineNumber = 3;
    failed.failedLine = "Tab[*]";
    failed.whyLineFailed = "回数が入っていません。";
    EXPECT_EQ(mirunea::tabCountMessage(password, failed),
              "スクリプトの 3 行目「Tab[*]」を実行できません: 回数が入っていません。何も追加していません。");

    for (const auto start :
         {mirunea::CountStart::scriptOpensNoPage, mirunea::CountStart::scriptOpensAnotherPage}) {
        TabCountOutcome fresh = outcome(TabCountEnd::reached, 4);
        fresh.start = start;
        EXPECT_EQ(linesAfterTheFirst(mirunea::tabCountMessage(password, fresh)).back(),
                  start == mirunea::CountStart::scriptOpensNoPage
                      ? "スクリプトに Tai-Open の行がないので、読み込んだばかりのページの先頭から数えました。"
                      : "スクリプトの最後の Tai-Open "
                        "の行はこのページを開かないので、読み込んだばかりのページの先頭から数えました。");
    }
}

}  // namespace
