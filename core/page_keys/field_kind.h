#pragma once

#include <array>
#include <string_view>

#include "core/page_keys/page_element.h"

namespace mirunea {

// The input types of one-line fields: typing into one is a script line, and a Space or Down pressed there
// is typing or the field's own, not a key of the script.
inline constexpr std::array<std::string_view, 7> oneLineFieldTypes{"text",  "search",   "tel",   "url",
                                                                   "email", "password", "number"};

// What a field holds, as far as the script's lines go.
enum class FieldKind {
    none,         // not a field typed into
    text,         // an ID or other one-line text: "Tai-ID"
    password,     // "Tai-Pass"
    mailAddress,  // "Tai-mail"
    multiLine,    // a text area or an element edited in place: no line types into it
};

// The kind of field the element is, from everything that tells it. Its input type first: "password" and
// "email" decide, and an input without a type is a text field. Only a plain text field is told apart
// further (search, tel, url and number fields say what they hold), by the first of these that says
// anything:
//   - its autocomplete tokens: "email", "username", "current-password" or "new-password";
//   - its name or id: a mail address when one of its words is "mail", "email", "mailaddress",
//     "emailaddress" or "mailaddr" (words split at every character but an ASCII letter and where a lower
//     case letter meets an upper case one, compared in lower case), so "e-mail", "mail_address" and
//     "userEmail" are one while "mailmagazine" and "gmail" are not;
//   - its label or placeholder: words as in a name, or メール outside メールマガジン (so メールアドレス,
//     Eメール).
// Many older sites mark mail address fields type=text; typing the ID into one is the fault this avoids.
FieldKind fieldKindOf(const PageElement& element);

// The palette's line that types into a field of the kind; empty for none and multiLine.
std::string_view typingLine(FieldKind kind);

}  // namespace mirunea
