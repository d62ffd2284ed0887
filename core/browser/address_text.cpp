#include "core/browser/address_text.h"

#include <algorithm>

#include "core/codec/ascii_case.h"

namespace mirunea {

namespace {

bool isAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isNonAscii(char c) {
    // Where char is signed, a byte such as 0xE6 is negative, so without the cast this would be
    // false for it.
    return static_cast<unsigned char>(c) >= 0x80;
}

bool isLabel(std::string_view label) {
    return !label.empty() && std::all_of(label.begin(), label.end(),
                                         [](char c) { return isAsciiAlnum(c) || c == '-' || isNonAscii(c); });
}

// Labels separated by dots; how many, or 0 when any of them is not a label.
int countLabels(std::string_view name) {
    int labels = 0;
    for (;;) {
        const size_t dot = name.find('.');
        // With no dot left, substr takes the whole rest as the last label. An empty label ends the
        // count, so "a..b" and "example.com." both give 0, while "a.b.c" gives 3.
        if (!isLabel(name.substr(0, dot))) return 0;
        ++labels;
        if (dot == std::string_view::npos) return labels;
        name.remove_prefix(dot + 1);
    }
}

bool isPort(std::string_view port) {
    return !port.empty() && port.size() <= 5 && std::all_of(port.begin(), port.end(), isDigit);
}

bool isIpv6Literal(std::string_view host) {
    return host.size() > 2 && host.front() == '[' && host.back() == ']' &&
           std::all_of(host.begin() + 1, host.end() - 1, [](char c) {
               return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
           });
}

bool isLocalhost(std::string_view host) {
    return lowerAscii(host) == "localhost";
}

bool isHostLike(std::string_view typed) {
    const bool hasSpaceOrControl = std::any_of(typed.begin(), typed.end(), [](char c) {
        // The cast keeps UTF-8 bytes from comparing as negative numbers and passing for control
        // characters.
        return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f;
    });
    if (typed.empty() || hasSpaceOrControl) return false;

    const std::string_view authority = typed.substr(0, typed.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return false;

    // The port colon is the last one outside an IPv6 literal's brackets.
    const size_t bracketEnd = authority.front() == '[' ? authority.find(']') : 0;
    if (bracketEnd == std::string_view::npos) return false;
    // For a name the search starts at 0, so "a:1:2" splits at its first colon and isPort turns
    // down "1:2".
    const size_t colon = authority.find(':', bracketEnd);
    const std::string_view host = authority.substr(0, colon);
    const bool hasPort = colon != std::string_view::npos;
    if (hasPort && !isPort(authority.substr(colon + 1))) return false;

    if (isIpv6Literal(host) || isLocalhost(host)) return true;
    const int labels = countLabels(host);
    // "about:blank" has already failed at its port, and "intranet" alone stops here with one label
    // and no port.
    return labels >= 2 || (labels == 1 && hasPort);
}

std::string percentEncodeNonAscii(std::string_view text) {
    constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (char c : text) {
        if (!isNonAscii(c)) {
            encoded += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        encoded += '%';
        // High four bits first: 0xE6 becomes "%E6".
        encoded += hexDigits[byte >> 4];
        encoded += hexDigits[byte & 0x0f];
    }
    return encoded;
}

}  // namespace

std::string addressToLoad(std::string_view typed) {
    const std::string encoded = percentEncodeNonAscii(typed);
    // The test takes the typed text, not the encoded one: "%" is no label character, so an encoded
    // "例え.jp" would not count as a host.
    return isHostLike(typed) ? "http://" + encoded : encoded;
}

}  // namespace mirunea
