#include "core/browser/same_page.h"

#include <algorithm>
#include <string>

#include "core/browser/address_text.h"
#include "core/codec/ascii_case.h"

namespace mirunea {

namespace {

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

}  // namespace

bool typedAddressLoads(std::string_view typed, std::string_view pageAddress) {
    return comparableAddress(addressToLoad(typed)) == comparableAddress(pageAddress);
}

}  // namespace mirunea
