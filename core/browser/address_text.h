#pragma once

#include <string>
#include <string_view>

namespace mirunea {

// What the browser pane loads for the text typed into the address box, as a browser's address bar
// would: a host-like text gets "http://" put in front; every other text is loaded exactly as typed.
//
// Host-like means: no whitespace or control character anywhere, no "@", and the part before the
// first "/", "?" or "#" is a host with an optional port of 1 to 5 digits, where the host is
//   - a name of two or more dot-separated labels ("example.com", "127.0.0.1", "例え.jp"),
//   - "localhost" in any letter case,
//   - a bracketed IPv6 literal ("[::1]"),
//   - or any single label, when a port follows ("intranet:8080").
// A label is one or more ASCII letters, digits, hyphens or non-ASCII bytes.
// So "example.com", "localhost:8080/p" and "127.0.0.1:8080/p" load as http://…, while "about:blank",
// "file:///x", a lone word such as "intranet", an empty text and a text with spaces go to the engine
// as typed, which then loads them or shows its own error page.
//
// Non-ASCII characters leave as their UTF-8 bytes percent-encoded ("/日本語" as "/%E6%97%A5…"): the
// engine takes a request's address as Latin-1 and would otherwise send each byte as a character of its
// own, while it decodes an encoded host into its IDN form ("例え.jp" becomes "xn--r8jz45g.jp"). Nothing
// else is encoded, so spaces and every ASCII character stay as typed.
std::string addressToLoad(std::string_view typed);

}  // namespace mirunea
