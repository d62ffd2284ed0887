/*
 * Puts the page's host, or a general word when there is none, before a fixed ending.
 */
#include "core/browser/page_dialog_heading.h"

#include "core/browser/address_host.h"

namespace mirunea {

std::string pageDialogHeading(std::string_view pageAddress) {
    const std::string_view host = hostOfAddress(pageAddress);
    return (host.empty() ? std::string("このページ") : std::string(host) + " のページ") + "からのメッセージ";
}

}  // namespace mirunea
