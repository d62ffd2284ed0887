#include "core/page_keys/page_element.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "core/codec/ascii_case.h"
#include "core/codec/utf8.h"
#include "core/page_keys/field_kind.h"

namespace mirunea {

namespace {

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
constexpr Kind mailBox{"メールアドレス欄", NamePlace::after};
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

// The first token of the role attribute: the one a browser uses when it knows it.
std::string mainRole(const PageElement& element) {
    const std::string_view role = element.role;
    const size_t start = std::min(role.find_first_not_of(' '), role.size());
    return lowerAscii(role.substr(start, role.find(' ', start) - start));
}

Kind kindOf(const PageElement& element) {
    if (const auto byRole = kindIn(roleKinds, mainRole(element))) return *byRole;
    // A field is named by what it holds as the script's lines tell it, whatever its type says.
    const FieldKind field = fieldKindOf(element);
    if (field == FieldKind::password) return passwordBox;
    if (field == FieldKind::mailAddress) return mailBox;
    if (element.tag == "input") return kindIn(inputTypeKinds, element.type).value_or(inputBox);
    return kindIn(tagKinds, element.tag).value_or(otherElement);
}

struct Decoded {
    char32_t codePoint;
    std::size_t length;
};

constexpr char32_t replacementCharacter = 0xFFFD;

// The character at the front of a non-empty text; a byte that starts no valid UTF-8 sequence is one
// replacement character, so that a broken text from the page still shows and cuts cleanly.
Decoded decodeFront(std::string_view text) {
    const utf8::Character character = utf8::read(text, 0);
    if (character.length == 0) return {replacementCharacter, 1};
    return {character.codePoint, character.length};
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
        if (utf8::isContinuationByte(line[i]) || characters++ < maxShownCharacters) continue;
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

bool isLink(const PageElement& element) {
    return element.tag == "a" || element.tag == "area" || mainRole(element) == "link";
}

}  // namespace mirunea
