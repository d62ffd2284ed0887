#include "core/page_keys/field_kind.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

#include "core/script/palette.h"

namespace {

using mirunea::FieldKind;
using mirunea::PageElement;

struct Case {
    const char* name;
    PageElement element;
    FieldKind kind;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

PageElement input(std::string type) {
    PageElement element;
    element.tag = "input";
    element.type = std::move(type);
    return element;
}
PageElement textInput(std::string PageElement::*attribute, std::string value) {
    PageElement element = input("text");
    element.*attribute = std::move(value);
    return element;
}
PageElement tagged(std::string tag) {
    PageElement element;
    element.tag = std::move(tag);
    return element;
}

class FieldKindOf : public testing::TestWithParam<Case> {};

TEST_P(FieldKindOf, TellsTheKindFromWhatTheElementSays) {
    EXPECT_EQ(mirunea::fieldKindOf(GetParam().element), GetParam().kind);
}

PageElement editable() {
    PageElement element = tagged("div");
    element.editable = true;
    return element;
}
PageElement searchForMail() {
    PageElement element = input("search");
    element.placeholder = "メールを検索";
    return element;
}
PageElement passwordNamedMail() {
    PageElement element = input("password");
    element.name = "email";
    return element;
}
PageElement usernameNamedMail() {
    PageElement element = textInput(&PageElement::autocomplete, "username");
    element.name = "email";
    return element;
}
PageElement checkboxForNewsletterMail() {
    PageElement element = input("checkbox");
    element.label = "メールを受け取る";
    return element;
}

INSTANTIATE_TEST_SUITE_P(ByType, FieldKindOf,
                         testing::Values(Case{"a text field", input("text"), FieldKind::text},
                                         Case{"an input without a type", input(""), FieldKind::text},
                                         Case{"a search field", input("search"), FieldKind::text},
                                         Case{"a number field", input("number"), FieldKind::text},
                                         Case{"a password field", input("password"), FieldKind::password},
                                         Case{"an email field", input("email"), FieldKind::mailAddress},
                                         Case{"a checkbox", input("checkbox"), FieldKind::none},
                                         Case{"a submit button", input("submit"), FieldKind::none},
                                         Case{"a link", tagged("a"), FieldKind::none},
                                         Case{"a select", tagged("select"), FieldKind::none},
                                         Case{"a text area", tagged("textarea"), FieldKind::multiLine},
                                         Case{"an element edited in place", editable(),
                                              FieldKind::multiLine}));

INSTANTIATE_TEST_SUITE_P(
    ByAutocomplete, FieldKindOf,
    testing::Values(
        Case{"email", textInput(&PageElement::autocomplete, "email"), FieldKind::mailAddress},
        Case{"email after a section and a hint",
             textInput(&PageElement::autocomplete, "section-login shipping EMAIL"), FieldKind::mailAddress},
        Case{"current password", textInput(&PageElement::autocomplete, "current-password"),
             FieldKind::password},
        Case{"new password", textInput(&PageElement::autocomplete, "new-password"), FieldKind::password},
        Case{"a username named email is the ID", usernameNamedMail(), FieldKind::text},
        Case{"off says nothing", textInput(&PageElement::autocomplete, "off"), FieldKind::text}));

INSTANTIATE_TEST_SUITE_P(
    ByNameOrId, FieldKindOf,
    testing::Values(
        Case{"mail", textInput(&PageElement::name, "mail"), FieldKind::mailAddress},
        Case{"e-mail", textInput(&PageElement::name, "e-mail"), FieldKind::mailAddress},
        Case{"mailaddress", textInput(&PageElement::name, "MAILADDRESS"), FieldKind::mailAddress},
        Case{"mail_address", textInput(&PageElement::name, "mail_address"), FieldKind::mailAddress},
        Case{"in a bracket", textInput(&PageElement::name, "user[email]"), FieldKind::mailAddress},
        Case{"camel case", textInput(&PageElement::id, "txtEMail2"), FieldKind::mailAddress},
        Case{"by id", textInput(&PageElement::id, "login_mail"), FieldKind::mailAddress},
        Case{"mailmagazine is no address", textInput(&PageElement::name, "mailmagazine"), FieldKind::text},
        Case{"gmail is no address", textInput(&PageElement::name, "gmail_user"), FieldKind::text},
        Case{"mailing is no address", textInput(&PageElement::id, "mailing"), FieldKind::text}));

INSTANTIATE_TEST_SUITE_P(
    ByLabelOrPlaceholder, FieldKindOf,
    testing::Values(
        Case{"メールアドレス", textInput(&PageElement::label, "メールアドレス"), FieldKind::mailAddress},
        Case{"メール", textInput(&PageElement::label, "メール（確認用）"), FieldKind::mailAddress},
        Case{"E-mail", textInput(&PageElement::label, "E-mail"), FieldKind::mailAddress},
        Case{"Eメール", textInput(&PageElement::label, "Eメール"), FieldKind::mailAddress},
        Case{"Mail address", textInput(&PageElement::label, "Mail address"), FieldKind::mailAddress},
        Case{"placeholder", textInput(&PageElement::placeholder, "メールアドレスを入力"),
             FieldKind::mailAddress},
        Case{"a newsletter's label", textInput(&PageElement::label, "メールマガジン購読コード"),
             FieldKind::text},
        Case{"a newsletter and a mail address", textInput(&PageElement::label, "メールマガジン用メール"),
             FieldKind::mailAddress},
        Case{"an ID's label", textInput(&PageElement::label, "ログインID"), FieldKind::text}));

INSTANTIATE_TEST_SUITE_P(
    TypeDecides, FieldKindOf,
    testing::Values(Case{"a search field for mails", searchForMail(), FieldKind::text},
                    Case{"a password field named email", passwordNamedMail(), FieldKind::password},
                    Case{"a checkbox about mail", checkboxForNewsletterMail(), FieldKind::none}));

TEST(TypingLine, IsThePalettesLineForTheKind) {
    using mirunea::Command;
    using mirunea::paletteLine;
    EXPECT_EQ(mirunea::typingLine(FieldKind::text), paletteLine(Command::taiId));
    EXPECT_EQ(mirunea::typingLine(FieldKind::password), paletteLine(Command::taiPass));
    EXPECT_EQ(mirunea::typingLine(FieldKind::mailAddress), paletteLine(Command::taiMail));
    EXPECT_TRUE(mirunea::typingLine(FieldKind::multiLine).empty());
    EXPECT_TRUE(mirunea::typingLine(FieldKind::none).empty());
}

}  // namespace
