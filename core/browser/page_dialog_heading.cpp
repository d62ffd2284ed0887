#include "core/browser/page_dialog_heading.h"

namespace mirunea {

namespace {

// The host of a "scheme://[user@]host[:port]/..." address, with its port; empty for any other address.
std::string_view hostOf(std::string_view address) {
    const std::size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string_view::npos) return {};
    std::string_view authority = address.substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    const std::size_t userEnd = authority.rfind('@');
    return userEnd == std::string_view::npos ? authority : authority.substr(userEnd + 1);
}

}  // namespace

std::string pageDialogHeading(std::string_view pageAddress) {
    const std::string_view host = hostOf(pageAddress);
    return (host.empty() ? std::string("このページ") : std::string(host) + " のページ") + "からのメッセージ";
}

}  // namespace mirunea
