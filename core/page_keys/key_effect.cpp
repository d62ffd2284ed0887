#include "core/page_keys/key_effect.h"

#include "core/page_keys/field_kind.h"

namespace mirunea {

namespace {

// A button element is taken to submit, as most do: the page script tells no button's type.
bool submits(const PageElement& element) {
    return element.tag == "button" ||
           (element.tag == "input" && (element.type == "submit" || element.type == "image"));
}

}  // namespace

bool typesASpace(RecordedKey key, const PageElement& focused) {
    return key == RecordedKey::space && fieldKindOf(focused) != FieldKind::none;
}

bool maySendOrLeave(RecordedKey key, const PageElement& focused) {
    if (key != RecordedKey::space && key != RecordedKey::altEnter) return false;
    if (submits(focused)) return true;
    if (key == RecordedKey::space) return false;
    const FieldKind kind = fieldKindOf(focused);
    return isLink(focused) || (kind != FieldKind::none && kind != FieldKind::multiLine);
}

}  // namespace mirunea
