/*
 * Cuts the host and its port out of an address as a view into the caller's text, copying nothing.
 */
#include "core/browser/address_host.h"

namespace mirunea {

std::string_view hostOfAddress(std::string_view address) {
    const std::size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string_view::npos) return {};
    std::string_view authority = address.substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // The path is already gone, so an "@" in it cannot match.
    const std::size_t userEnd = authority.rfind('@');
    return userEnd == std::string_view::npos ? authority : authority.substr(userEnd + 1);
}

}  // namespace mirunea
