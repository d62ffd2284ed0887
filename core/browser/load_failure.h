#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mirunea {

// Why the engine could not show a page, in the kinds the user is told apart.
enum class LoadFailure {
    ConnectionRefused,     // nothing listens at the address's port
    HostNotFound,          // the name does not resolve
    UntrustedCertificate,  // the site's certificate is not trusted, so the page was not asked for
    RestrictedPort,        // a port the engine never connects to, such as a mail server's
    AddressNotAllowed,     // an address the engine will not load from there, such as a redirect to file:
    TimedOut,
    TooMuchMemory,  // the page's process was ended for the memory it took
    PageEnded,      // the page's process ended by itself, as in a crash
    Other,
};

// Which failure an engine error is, from its GLib error domain's name and its code. None for a load that
// was only stopped (by another load, or because the pane dropped a response it cannot show): that is
// no failure to tell the user of.
std::optional<LoadFailure> loadFailureOf(std::string_view errorDomain, int code);

// Whether an address of the scheme at the port (-1 for none given) is one the engine never loads: an
// http or https address at one of the "bad ports" of the web's fetch rules, those of mail, file sharing
// and other services that a page could otherwise be made to talk to. The engine shows a blank page
// for them instead of a failure.
bool isRestrictedPort(std::string_view scheme, int port);

// What the user reads, as "接続を拒否されました".
std::string loadFailureReason(LoadFailure failure);

// The page shown in the pane's place for a failed load: what failed and the address, and for a failure
// of no known kind the engine's own words. The address and the engine's words come from outside and are
// escaped.
std::string loadFailurePage(LoadFailure failure, std::string_view address, std::string_view engineMessage);

// The text with the characters that HTML gives a meaning (& < > " ') written as character references.
std::string escapedForHtml(std::string_view text);

}  // namespace mirunea
