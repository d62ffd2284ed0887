#include "core/page_keys/tab_count_report.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "core/browser/address_text.h"
#include "core/script/palette.h"

namespace mirunea {

namespace {

// ---- Describing an element ----

// Where the element's name goes beside the word for its kind, as Japanese puts it naturally.
enum class NamePlace {
    beforeWithNo,  // 「ユーザーID」の入力欄
    before,        // 「ログイン」ボタン
    after,         // チェックボックス「規約に同意」
};

struct Kind {
    std::string_view word;
    NamePlace place;
};

constexpr Kind inputBox{"入力欄", NamePlace::beforeWithNo};
constexpr Kind passwordBox{"パスワード欄", NamePlace::after};
constexpr Kind button{"ボタン", NamePlace::before};
constexpr Kind link{"リンク", NamePlace::beforeWithNo};
constexpr Kind checkbox{"チェックボックス", NamePlace::after};
constexpr Kind radioButton{"ラジオボタン", NamePlace::after};
constexpr Kind selectList{"選択リスト", NamePlace::after};
constexpr Kind fileChooser{"ファイル選択欄", NamePlace::after};
constexpr Kind frame{"フレーム", NamePlace::after};
constexpr Kind tab{"タブ", NamePlace::beforeWithNo};
constexpr Kind menuItem{"メニュー項目", NamePlace::beforeWithNo};
constexpr Kind otherElement{"要素", NamePlace::beforeWithNo};

using KindOf = std::pair<std::string_view, Kind>;

// A role the page gives says what the user sees better than the tag under it.
constexpr std::array roleKinds{
    KindOf{"button", button},      KindOf{"link", link},         KindOf{"checkbox", checkbox},
    KindOf{"switch", checkbox},    KindOf{"radio", radioButton}, KindOf{"textbox", inputBox},
    KindOf{"searchbox", inputBox}, KindOf{"combobox", inputBox}, KindOf{"spinbutton", inputBox},
    KindOf{"listbox", selectList}, KindOf{"tab", tab},           KindOf{"menuitem", menuItem},
};
// Any other input type is typed into.
constexpr std::array inputTypeKinds{
    KindOf{"password", passwordBox}, KindOf{"checkbox", checkbox}, KindOf{"radio", radioButton},
    KindOf{"submit", button},        KindOf{"button", button},     KindOf{"reset", button},
    KindOf{"image", button},         KindOf{"file", fileChooser},
};
constexpr std::array tagKinds{
    KindOf{"a", link},         KindOf{"area", link},         KindOf{"button", button},
    KindOf{"summary", button}, KindOf{"select", selectList}, KindOf{"textarea", inputBox},
    KindOf{"iframe", frame},   KindOf{"frame", frame},
};

template <std::size_t size>
std::optional<Kind> kindIn(const std::array<KindOf, size>& kinds, std::string_view key) {
    const auto found = std::ranges::find(kinds, key, &KindOf::first);
    if (found == kinds.end()) return std::nullopt;
    return found->second;
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The first token of the role attribute: the one a browser uses when it knows it.
std::string mainRole(const PageElement& element) {
    const std::string_view role = element.role;
    const size_t start = std::min(role.find_first_not_of(' '), role.size());
    return lowerAscii(role.substr(start, role.find(' ', start) - start));
}

Kind kindOf(const PageElement& element) {
    if (const auto byRole = kindIn(roleKinds, mainRole(element))) return *byRole;
    if (element.tag == "input") return kindIn(inputTypeKinds, element.type).value_or(inputBox);
    return kindIn(tagKinds, element.tag).value_or(otherElement);
}

constexpr char32_t replacementCharacter = 0xFFFD;

struct Decoded {
    char32_t codePoint;
    size_t length;
};

// The character at the front of a non-empty text; a byte that starts no valid UTF-8 sequence is one
// replacement character, so that a broken text from the page still shows and cuts cleanly.
Decoded decodeFront(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {lead, 1};
    size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return {replacementCharacter, 1};
    }
    if (text.size() < length) return {replacementCharacter, 1};
    for (size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) return {replacementCharacter, 1};
        codePoint = codePoint << 6 | (byte & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < smallest || codePoint > 0x10FFFF || surrogate) return {replacementCharacter, 1};
    return {codePoint, length};
}

// Spaces, control characters and line breaks: the message bar shows one line per sentence.
bool separatesWords(char32_t codePoint) {
    return codePoint <= 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F) || codePoint == 0x2028 ||
           codePoint == 0x2029;
}

// The text on one line: each run of spaces, control characters and line breaks becomes one space, and
// none is left at either end.
std::string oneLine(std::string_view text) {
    std::string line;
    bool spaceBefore = false;
    while (!text.empty()) {
        const Decoded decoded = decodeFront(text);
        if (separatesWords(decoded.codePoint)) {
            spaceBefore = !line.empty();
        } else {
            if (spaceBefore) line += ' ';
            spaceBefore = false;
            if (decoded.codePoint == replacementCharacter)
                line += "\uFFFD";
            else
                line += text.substr(0, decoded.length);
        }
        text.remove_prefix(decoded.length);
    }
    return line;
}

// A whole paragraph or a long address would crowd the bar; the start is enough to recognise it.
constexpr int maxShownCharacters = 30;

// `line` is valid UTF-8 (oneLine makes it so).
std::string cutToShow(std::string line) {
    int characters = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const bool continuation = (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80;
        if (continuation || characters++ < maxShownCharacters) continue;
        line.resize(i);
        if (line.back() == ' ') line.pop_back();
        return line + "…";
    }
    return line;
}

// The name a user would recognise first: what the page shows for it, then what the page's code calls it.
std::string nameOf(const PageElement& element) {
    for (const std::string* candidate :
         {&element.label, &element.text, &element.placeholder, &element.name, &element.id}) {
        std::string name = oneLine(*candidate);
        if (!name.empty()) return cutToShow(std::move(name));
    }
    return "";
}

// ---- Judging the count ----

bool isLink(const PageElement& element) {
    return element.tag == "a" || element.tag == "area" || mainRole(element) == "link";
}

// Two addresses name the same page when they differ only in what a browser treats as the same: the
// letter case of scheme and host, a default port, an empty path, a fragment.
std::string comparableAddress(std::string_view address) {
    address = address.substr(0, address.find('#'));
    const size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string_view::npos) return std::string(address);
    const std::string scheme = lowerAscii(address.substr(0, schemeEnd));
    const std::string_view rest = address.substr(schemeEnd + 3);
    const size_t authorityEnd = std::min(rest.find_first_of("/?"), rest.size());
    const std::string_view authority = rest.substr(0, authorityEnd);
    const std::string_view path = rest.substr(authorityEnd);

    // The user part before "@" keeps its case; the host does not.
    const size_t hostStart = authority.rfind('@') + 1;
    std::string_view host = authority.substr(hostStart);
    const std::string_view defaultPort = scheme == "http" ? ":80" : scheme == "https" ? ":443" : "";
    if (!defaultPort.empty() && host.ends_with(defaultPort)) host.remove_suffix(defaultPort.size());
    if (host.ends_with(':')) host.remove_suffix(1);
    std::string comparable = scheme + "://" + std::string(authority.substr(0, hostStart)) + lowerAscii(host);
    if (path.empty() || path.front() == '?') comparable += '/';
    return comparable + std::string(path);
}

bool countedTheTypedPage(const TabCountOutcome& outcome) {
    return comparableAddress(addressToLoad(addressOf(outcome.typedAddress))) ==
           comparableAddress(outcome.countedAddress);
}

// ---- The texts ----

constexpr char nothingAppended[] = "何も追加していません。";

std::string times(int presses) {
    return "Tab " + std::to_string(presses) + " 回";
}

std::string notATabStopReason(std::string_view why) {
    if (why == "disabled") return " (無効になっています)";
    if (why == "tabindex=-1") return " (ページが Tab で止まらないようにしています)";
    if (why == "hidden") return " (表示されていません)";
    return "";
}

std::string resultLine(const std::string& target, const TabCountOutcome& outcome) {
    const std::string pressed = times(outcome.presses);
    switch (outcome.end) {
        case TabCountEnd::reached:
            if (const auto line = tabCountLine(outcome))
                return target + "まで " + pressed + ": " + *line + " を追加しました。";
            return target + "には、ページを開いた時点でフォーカスがあります: Tab は要らないので" +
                   nothingAppended;
        case TabCountEnd::notInFreshLoad:
            return "読み込み直したページに" + target +
                   "がありません (開くたびに内容が変わるページかもしれません)。" + nothingAppended;
        case TabCountEnd::notATabStop:
            return target + "には Tab では届きません" + notATabStopReason(outcome.whyNotATabStop) + "。" +
                   nothingAppended;
        case TabCountEnd::focusStuck:
            return pressed + "押したところで、ページが Tab でフォーカスを動かさなくなりました: " + target +
                   "まで数えられません。" + nothingAppended;
        case TabCountEnd::leftPage:
            return pressed + "でフォーカスがページの外に出ました: " + target + "には届きません。" +
                   nothingAppended;
        case TabCountEnd::tooManyPresses:
            return times(maxTabPresses) + "押しても" + target + "に届きません。" + nothingAppended;
    }
    return "";
}

// Where Tab goes is the engine's own choice in these places, and engines choose differently.
std::string tabOrderWarning(const PageElement& target) {
    std::vector<std::string_view> places;
    if (target.inFrame) places.push_back("フレームの中");
    if (target.inRadioGroup) places.push_back("ラジオボタンのグループ");
    if (target.inShadowTree) places.push_back("シャドウ DOM の中");
    if (isLink(target)) places.push_back("リンク");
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
    if (outcome.earlierCount && *outcome.earlierCount != outcome.presses)
        warnings.push_back("ページが時間とともに変わります (後から出る内容や切り替わる広告など): 少し前は " +
                           times(*outcome.earlierCount) + "、今は " + times(outcome.presses) + "でした。");
    if (outcome.pageNeverQuiet)
        warnings.push_back("ページの変化が収まらないので、しばらく待ってから数えました。");
    if (pressed) {
        if (std::string warning = tabOrderWarning(target); !warning.empty()) warnings.push_back(warning);
    }
    return warnings;
}

std::optional<std::string> addressWarning(const TabCountOutcome& outcome) {
    const std::string counted = "数えたページ (" + outcome.countedAddress + ") ";
    if (addressOf(outcome.typedAddress).empty())
        return "アドレス欄が空です: " + counted +
               "を Tai-Open の行で開くには、アドレス欄にそのアドレスを入れてください。";
    if (countedTheTypedPage(outcome)) return std::nullopt;
    return counted + "はアドレス欄のアドレスと違います (リンクをたどったか、転送されました): " +
           "Tai-Open の行が開くのはアドレス欄のアドレスです。";
}

}  // namespace

std::string describeElement(const PageElement& element) {
    const Kind kind = kindOf(element);
    const std::string name = nameOf(element);
    const std::string word(kind.word);
    if (name.empty()) return word;
    const std::string quoted = "「" + name + "」";
    switch (kind.place) {
        case NamePlace::beforeWithNo:
            return quoted + "の" + word;
        case NamePlace::before:
            return quoted + word;
        case NamePlace::after:
            return word + quoted;
    }
    return word;
}

std::string tabCountMessage(const PageElement& target, const TabCountOutcome& outcome) {
    std::string message = resultLine(describeElement(target), outcome);
    if (outcome.end == TabCountEnd::reached)
        for (const std::string& warning : countWarnings(target, outcome)) message += "\n" + warning;
    if (const auto warning = addressWarning(outcome)) message += "\n" + *warning;
    return message;
}

std::string tabCountStartedMessage(const PageElement& target) {
    return describeElement(target) + "までの Tab 数を数えています…";
}

std::optional<std::string> tabCountLine(const TabCountOutcome& outcome) {
    if (outcome.end != TabCountEnd::reached || outcome.presses <= 0) return std::nullopt;
    // The palette's "Tab[*]" with the count in place of the star.
    const std::string_view paletteTab = paletteLine("Button6");
    const std::string_view prefix = paletteTab.substr(0, paletteTab.find('[') + 1);
    return std::string(prefix) + std::to_string(outcome.presses) + "]";
}

}  // namespace mirunea
