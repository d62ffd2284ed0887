#include "core/page_keys/field_kind.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/codec/ascii_case.h"
#include "core/script/palette.h"

namespace mirunea {

namespace {

constexpr std::array<std::string_view, 5> mailWords{"mail", "email", "mailaddress", "emailaddress",
                                                    "mailaddr"};

bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

// The ASCII words of a name or text, in lower case: "userEmail_2" gives "user", "email".
std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    char previous = '\0';
    for (char c : text) {
        const bool letter = isLower(c) || isUpper(c);
        if (!word.empty() && (!letter || (isLower(previous) && isUpper(c)))) {
            words.push_back(lowerAscii(word));
            word.clear();
        }
        if (letter) word += c;
        previous = c;
    }
    if (!word.empty()) words.push_back(lowerAscii(word));
    return words;
}

bool hasMailWord(std::string_view text) {
    const std::vector<std::string> words = wordsOf(text);
    return std::ranges::any_of(
        words, [](const std::string& word) { return std::ranges::find(mailWords, word) != mailWords.end(); });
}

// メール, but not in メールマガジン (a newsletter).
bool hasJapaneseMailWord(std::string_view text) {
    constexpr std::string_view mail = "メール";
    constexpr std::string_view newsletter = "メールマガジン";
    for (size_t at = text.find(mail); at != std::string_view::npos; at = text.find(mail, at + mail.size()))
        if (!text.substr(at).starts_with(newsletter)) return true;
    return false;
}

bool readsAsMail(std::string_view text) {
    return hasMailWord(text) || hasJapaneseMailWord(text);
}

std::optional<FieldKind> kindByAutocomplete(std::string_view autocomplete) {
    const std::string tokens = lowerAscii(autocomplete);
    std::optional<FieldKind> kind;
    for (size_t start = 0; start < tokens.size();) {
        const size_t end = std::min(tokens.find(' ', start), tokens.size());
        const std::string_view token = std::string_view(tokens).substr(start, end - start);
        if (token == "email") kind = FieldKind::mailAddress;
        if (token == "username") kind = FieldKind::text;
        if (token == "current-password" || token == "new-password") kind = FieldKind::password;
        start = end + 1;
    }
    return kind;
}

FieldKind kindOfTextField(const PageElement& element) {
    if (const auto byAutocomplete = kindByAutocomplete(element.autocomplete)) return *byAutocomplete;
    if (hasMailWord(element.name) || hasMailWord(element.id)) return FieldKind::mailAddress;
    if (readsAsMail(element.label) || readsAsMail(element.placeholder)) return FieldKind::mailAddress;
    return FieldKind::text;
}

}  // namespace

FieldKind fieldKindOf(const PageElement& element) {
    if (element.editable || element.tag == "textarea") return FieldKind::multiLine;
    if (element.tag != "input") return FieldKind::none;
    const std::string_view type = element.type.empty() ? "text" : std::string_view(element.type);
    if (std::ranges::find(oneLineFieldTypes, type) == oneLineFieldTypes.end()) return FieldKind::none;
    if (type == "password") return FieldKind::password;
    if (type == "email") return FieldKind::mailAddress;
    if (type == "text") return kindOfTextField(element);
    return FieldKind::text;
}

std::string_view typingLine(FieldKind kind) {
    switch (kind) {
        case FieldKind::text:
            return paletteLine(Command::taiId);
        case FieldKind::password:
            return paletteLine(Command::taiPass);
        case FieldKind::mailAddress:
            return paletteLine(Command::taiMail);
        default:
            return {};
    }
}

}  // namespace mirunea
