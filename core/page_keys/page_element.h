#pragma once

#include <string>

namespace mirunea {

// An element of the page as the pane's own script reports it (all strings UTF-8, whitespace already
// collapsed by the script; any of them may be empty).
struct PageElement {
    // Lower case: "input", "a", "button", "select", "textarea", "iframe", "div", ...
    std::string tag;
    // An input's type, lower case: "text", "password", "checkbox", "radio", "submit", ...
    std::string type;
    // The ARIA role attribute.
    std::string role;
    std::string id;
    std::string name;
    // Its <label>'s text, aria-label or aria-labelledby text.
    std::string label;
    std::string placeholder;
    // The autocomplete attribute as written: what the page says the field holds ("email", "username"...).
    std::string autocomplete;
    // Its own visible text (links, buttons), or an image's alt inside a link.
    std::string text;
    // Inside a frame of the page.
    bool inFrame = false;
    // A radio button whose group has more than one button.
    bool inRadioGroup = false;
    bool inShadowTree = false;
    // Edited in place (contenteditable), whatever its tag.
    bool editable = false;
};

// The element as a user would recognise it on the page: its kind of control and the first of its label,
// own text, placeholder, name and id that holds anything, e.g. 「ユーザーID」の入力欄,
// パスワード欄「パスワード」, 「ログイン」ボタン, 「会社概要」のリンク, チェックボックス「規約に同意」,
// 選択リスト「都道府県」; just the kind (入力欄, ボタン, ...) when it has none. A role the page gives wins
// over the tag. Texts longer than 30 characters are cut with "…"; control characters and line breaks become
// spaces.
std::string describeElement(const PageElement&);

// A link, by its tag or the role the page gives it.
bool isLink(const PageElement& element);

}  // namespace mirunea
