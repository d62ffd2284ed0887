/*
 * Turns the outcome of a Tab count into the Japanese text for the message bar and into the script
 * lines to append. tabCountMessage puts the result first, then warnings about the count if the
 * target was reached, then one about where the count started and one about the address. resultLine
 * quotes what tabCountLines returns, so the text and the appended lines agree. Everything is
 * worked out from the arguments, with no state kept between calls.
 */
#include "core/page_keys/tab_count_report.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "core/browser/same_page.h"
#include "core/script/palette.h"

namespace mirunea {

namespace {

// The typed text goes through addressOf before the comparison, as it does for the empty test in
// addressWarning.
bool countedTheTypedPage(const TabCountOutcome& outcome) {
    return typedAddressLoads(addressOf(outcome.typedAddress), outcome.countedAddress);
}

// ---- The texts ----

constexpr char nothingAppended[] = "何も追加していません。";

// times(3, true) gives "Shift+Tab 3 回", and times(3) gives "Tab 3 回".
std::string times(int presses, bool backward = false) {
    return (backward ? "Shift+Tab " : "Tab ") + std::to_string(presses) + " 回";
}

// The reasons are matched as exact strings. An unknown one adds nothing, and the caller's sentence
// still reads as complete.
std::string notATabStopReason(std::string_view why) {
    if (why == "disabled") return " (無効になっています)";
    if (why == "tabindex=-1") return " (ページが Tab で止まらないようにしています)";
    if (why == "hidden") return " (表示されていません)";
    return "";
}

// Where the count started, as the user sees it: "「ログインID」の入力欄（6 行目のあと）から".
std::string startedFrom(const TabCountOutcome& outcome) {
    // With no start element the count began on the page itself, which the user is told as the top
    // of the page.
    const std::string where = outcome.startFocus ? describeElement(*outcome.startFocus) : "ページの先頭";
    return where + "（" + std::to_string(outcome.afterLine) + " 行目のあと）から";
}

std::string resultLine(const std::string& target, const TabCountOutcome& outcome) {
    const std::string pressed = times(outcome.presses, outcome.backward);
    // In these two cases the script's lines were carried out before the count, so the text names
    // the line and the element it started from. Other starts leave that out.
    const bool fromLines =
        outcome.start == CountStart::afterScriptLines || outcome.start == CountStart::formPageFromTheScript;
    const std::vector<std::string> lines = tabCountLines(outcome);
    switch (outcome.end) {
        case TabCountEnd::reached:
            // A backward count has one line for each press, so the text quotes the first and gives
            // the number: 3 presses read as one Shift+Tab line and "3 行を追加しました".
            if (outcome.backward && !lines.empty())
                return (fromLines ? startedFrom(outcome) : "") + target + "まで " + pressed + " (" + target +
                       "はフォーカスより前にあります): " + lines.front() + " " +
                       std::to_string(lines.size()) + " 行を追加しました。";
            // A forward count is a single line that carries its own number, so front() is all that
            // is appended.
            if (!lines.empty())
                return (fromLines ? startedFrom(outcome) : "") + target + "まで " + pressed + ": " +
                       lines.front() + " を追加しました。";
            // Reached without lines means no press was needed. The wording depends on whether the
            // script's lines or the page's own load put the focus on the target.
            if (fromLines)
                return std::to_string(outcome.afterLine) + " 行目のあと、フォーカスはもう" + target +
                       "にあります: Tab は要らないので" + nothingAppended;
            return target + "には、ページを開いた時点でフォーカスがあります: Tab は要らないので" +
                   nothingAppended;
        case TabCountEnd::lineNotCarriedOut:
            // The reason from the failed line is followed directly by nothingAppended, so
            // whyLineFailed has to be a finished sentence.
            return "スクリプトの " + std::to_string(outcome.failedLineNumber) + " 行目「" +
                   outcome.failedLine + "」を実行できません: " + outcome.whyLineFailed + nothingAppended;
        case TabCountEnd::notInFreshLoad:
            return "読み込み直したページに" + target +
                   "がありません (開くたびに内容が変わるページかもしれません)。" + nothingAppended;
        case TabCountEnd::notATabStop:
            return target + "には Tab では届きません" + notATabStopReason(outcome.whyNotATabStop) + "。" +
                   nothingAppended;
        case TabCountEnd::focusStuck:
            return (fromLines ? startedFrom(outcome) : "") + pressed +
                   "押したところで、ページが Tab でフォーカスを動かさなくなりました: " + target +
                   "まで数えられません。" + nothingAppended;
        case TabCountEnd::leftPage:
            return (fromLines ? startedFrom(outcome) : "") + pressed +
                   "でフォーカスがページの外に出ました: " + target + "には届きません。" + nothingAppended;
        case TabCountEnd::tooManyPresses:
            return times(maxTabPresses) + "押しても" + target + "に届きません。" + nothingAppended;
    }
    // Each enumerator returns above; only a value outside them gets here.
    return "";
}

// Where Tab goes is the engine's own choice in these places, and engines choose differently.
std::string tabOrderWarning(const PageElement& target) {
    // A target can be in several of these places at once: a link inside a frame is named as
    // "フレームの中・リンク".
    std::vector<std::string_view> places;
    if (target.inFrame) places.push_back("フレームの中");
    if (target.inRadioGroup) places.push_back("ラジオボタンのグループ");
    if (target.inShadowTree) places.push_back("シャドウ DOM の中");
    if (isLink(target)) places.push_back("リンク");
    // An empty string means there is nothing to warn of; countWarnings tests for it so that no
    // blank line enters the message.
    if (places.empty()) return "";
    std::string joined;
    for (std::string_view place : places) joined += (joined.empty() ? "" : "・") + std::string(place);
    return "Tab の順はブラウザによって違うことがあります (" + joined + "): ヴォルテナで確かめてください。";
}

std::vector<std::string> countWarnings(const PageElement& target, const TabCountOutcome& outcome) {
    std::vector<std::string> warnings;
    // With no press the count is the focus at load itself, which the result line already tells.
    const bool pressed = outcome.presses > 0;
    if (outcome.focusAtLoad && pressed)
        warnings.push_back("このページは開くと自分でフォーカスを" + describeElement(*outcome.focusAtLoad) +
                           "に移すので、そこから数えています。");
    // Only a differing count is worth telling: 4 earlier and 5 now gives the warning, 5 and 5 does
    // not.
    if (outcome.earlierCount && *outcome.earlierCount != outcome.presses)
        warnings.push_back("ページが時間とともに変わります (後から出る内容や切り替わる広告など): 少し前は " +
                           times(*outcome.earlierCount) + "、今は " + times(outcome.presses) + "でした。");
    if (outcome.pageNeverQuiet)
        warnings.push_back("ページの変化が収まらないので、しばらく待ってから数えました。");
    // If no key was pressed, the order in which Tab visits elements played no part in the result.
    if (pressed) {
        if (std::string warning = tabOrderWarning(target); !warning.empty()) warnings.push_back(warning);
    }
    return warnings;
}

// A count that could not start where the script leaves the focus says so.
std::optional<std::string> startWarning(const TabCountOutcome& outcome) {
    // Ends both warnings below, since either way the script's lines were not used and the count
    // began at a fresh load.
    constexpr char fromTheTop[] = "読み込んだばかりのページの先頭から数えました。";
    if (outcome.start == CountStart::scriptOpensNoPage)
        return std::string("スクリプトに Tai-Open の行がないので、") + fromTheTop;
    if (outcome.start == CountStart::scriptOpensAnotherPage)
        return std::string("スクリプトの最後の Tai-Open の行はこのページを開かないので、") + fromTheTop;
    if (outcome.start == CountStart::formPageFromTheScript)
        return std::string("表示中のページはフォームを送って出たページで、読み込み直せません: ") +
               "スクリプトの Tai-Open の行のページから、その後の行を実行して数えました。";
    // The remaining starts need no word: the count began where expected, or the start is not one
    // this function describes.
    return std::nullopt;
}

std::optional<std::string> addressWarning(const TabCountOutcome& outcome) {
    const std::string counted = "数えたページ (" + outcome.countedAddress + ") ";
    // Tested before the comparison, because an empty address box calls for a different message:
    // the user has to fill it in, not learn that two addresses differ.
    if (addressOf(outcome.typedAddress).empty())
        return "アドレス欄が空です: " + counted +
               "を Tai-Open の行で開くには、アドレス欄にそのアドレスを入れてください。";
    if (countedTheTypedPage(outcome)) return std::nullopt;
    return counted + "はアドレス欄のアドレスと違います (リンクをたどったか、転送されました): " +
           "Tai-Open の行が開くのはアドレス欄のアドレスです。";
}

}  // namespace

// Each warning goes on its own line after the result. Those from countWarnings describe a finished
// count and are left out for other ends, while the start and address warnings can follow any end.
std::string tabCountMessage(const PageElement& target, const TabCountOutcome& outcome) {
    std::string message = resultLine(describeElement(target), outcome);
    if (outcome.end == TabCountEnd::reached)
        for (const std::string& warning : countWarnings(target, outcome)) message += "\n" + warning;
    if (const auto warning = startWarning(outcome)) message += "\n" + *warning;
    // The script's own Tai-Open line opens the page counted from its lines.
    if (outcome.start == CountStart::afterScriptLines || outcome.start == CountStart::formPageFromTheScript)
        return message;
    if (const auto warning = addressWarning(outcome)) message += "\n" + *warning;
    return message;
}

std::string tabCountStartedMessage(const PageElement& target) {
    return describeElement(target) + "までの Tab 数を数えています…";
}

// Opens with the same words as startWarning's text for a page that came from a form; keep the two
// alike when changing either.
std::string formPageCountRefusedMessage() {
    return std::string("表示中のページはフォームを送って出たページで、読み込み直せません: ") +
           "スクリプトに Tai-Open の行がないので数えられません (何も追加していません)。Tai-Open "
           "の行を書いてから、" +
           "もう一度選んでください。";
}

std::string tabCountCancelledMessage() {
    return std::string("Tab 数を数えるのを取り消しました: ") + nothingAppended;
}

std::string tabCountDuringRecordingMessage() {
    return std::string("記録中は Tab 数を数えられません: 記録を終了してから選んでください (") +
           "何も追加していません)。";
}

std::string tabCountBusyMessage() {
    return std::string("まだ前の Tab 数を数えています。終わってから、もう一度選んでください") +
           "（今回は何も追加していません）。";
}

// resultLine relies on an empty list to mean that no key was needed, and picks its wording by it.
std::vector<std::string> tabCountLines(const TabCountOutcome& outcome) {
    // Also keeps a negative count from reaching the vector's size below, where it would turn into
    // a huge number.
    if (outcome.end != TabCountEnd::reached || outcome.presses <= 0) return {};
    // Shift+Tab is repeated as whole lines, while Tab takes its count within one line: 3 presses
    // give three lines backward but a single one forward.
    if (outcome.backward)
        return std::vector<std::string>(outcome.presses, std::string(paletteLine(Command::shiftTab)));
    return {lineWithCount(Command::tab, outcome.presses)};
}

}  // namespace mirunea
