/*
 * Sorts engine errors into kinds of failure and builds the Japanese page that tells the user of
 * one. An error's domain and code go through loadFailureOf, which gives no kind for a load that
 * was merely stopped; a kind then goes to loadFailurePage, which takes its heading from
 * loadFailureReason and escapes the texts from outside. The port check stands apart from this
 * path, as it needs no error. No function here keeps state.
 */
#include "core/browser/load_failure.h"

namespace mirunea {

namespace {

// The codes of the engine's and GLib's error domains that the kinds come from.
constexpr int webkitNetworkCancelled = 302;
constexpr int webkitPolicyInterruptedByPolicyChange = 102;
constexpr int webkitPolicyRestrictedPort = 103;
constexpr int gioTimedOut = 24;
constexpr int gioConnectionRefused = 39;
constexpr int resolverNotFound = 0;
constexpr int resolverTemporaryFailure = 1;

// The fetch rules' list of bad ports.
constexpr int restrictedPorts[] = {
    0,    1,    7,    9,    11,   13,   15,   17,   19,   20,   21,   22,   23,   25,   37,    42,   43,
    53,   69,   77,   79,   87,   95,   101,  102,  103,  104,  109,  110,  111,  113,  115,   117,  119,
    123,  135,  137,  139,  143,  161,  179,  389,  427,  465,  512,  513,  514,  515,  526,   530,  531,
    532,  540,  548,  554,  556,  563,  587,  601,  636,  989,  990,  993,  995,  1719, 1720,  1723, 2049,
    3659, 4045, 4190, 5060, 5061, 6000, 6566, 6665, 6666, 6667, 6668, 6669, 6679, 6697, 10080,
};

}  // namespace

// The scheme is compared case-sensitively, so it must come in lower case. A port of -1 matches no
// entry, so an address that names no port is not restricted.
bool isRestrictedPort(std::string_view scheme, int port) {
    if (scheme != "http" && scheme != "https") return false;
    for (int restricted : restrictedPorts)
        if (port == restricted) return true;
    return false;
}

// Codes have a meaning only within their domain: 1 is a failed lookup in the resolver's domain,
// but in the I/O domain it falls through to Other. AddressNotAllowed, TooMuchMemory and PageEnded
// are not given here, so a caller that needs one must choose it itself.
std::optional<LoadFailure> loadFailureOf(std::string_view errorDomain, int code) {
    if (errorDomain == "WebKitNetworkError" && code == webkitNetworkCancelled) return std::nullopt;
    if (errorDomain == "WebKitPolicyError") {
        if (code == webkitPolicyInterruptedByPolicyChange) return std::nullopt;
        if (code == webkitPolicyRestrictedPort) return LoadFailure::RestrictedPort;
    }
    if (errorDomain == "g-io-error-quark") {
        if (code == gioConnectionRefused) return LoadFailure::ConnectionRefused;
        if (code == gioTimedOut) return LoadFailure::TimedOut;
    }
    if (errorDomain == "g-resolver-error-quark" &&
        (code == resolverNotFound || code == resolverTemporaryFailure))
        return LoadFailure::HostNotFound;
    // Every code of the TLS domain counts as a certificate failure.
    if (errorDomain == "g-tls-error-quark") return LoadFailure::UntrustedCertificate;
    return LoadFailure::Other;
}

std::string loadFailureReason(LoadFailure failure) {
    switch (failure) {
        case LoadFailure::ConnectionRefused:
            return "接続を拒否されました";
        case LoadFailure::HostNotFound:
            return "サーバーが見つかりません";
        case LoadFailure::UntrustedCertificate:
            return "サーバーの証明書を信頼できません";
        case LoadFailure::RestrictedPort:
            return "このポートには接続できません";
        case LoadFailure::AddressNotAllowed:
            return "このアドレスは開けません";
        case LoadFailure::TimedOut:
            return "応答がありません";
        case LoadFailure::TooMuchMemory:
            return "メモリを使いすぎたため、ページを終了しました";
        case LoadFailure::PageEnded:
            return "ページの処理が異常終了しました";
        case LoadFailure::Other:
            // Shares the general text after the switch, which also serves a value outside the
            // enum.
            break;
    }
    return "読み込みに失敗しました";
}

// Each character is looked at once and the output is not read again, so the "&" of a reference
// just written is not escaped a second time: "a<b&c" becomes "a&lt;b&amp;c".
std::string escapedForHtml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string loadFailurePage(LoadFailure failure, std::string_view address, std::string_view engineMessage) {
    // Used in both the title and the h1 without escaping, which holds as long as loadFailureReason
    // returns fixed texts with no HTML characters.
    const std::string heading = "ページを表示できません: " + loadFailureReason(failure);
    std::string page = "<!DOCTYPE html><html lang=\"ja\"><head><meta charset=\"utf-8\"><title>" + heading +
                       "</title><style>body{font-family:sans-serif;margin:16px;color:#333}"
                       "p{overflow-wrap:anywhere}h1{font-size:16px}</style></head><body><h1>" +
                       heading + "</h1><p id=\"address\">" + escapedForHtml(address) + "</p>";
    // An empty message adds no paragraph, and for a known kind the message is ignored.
    if (failure == LoadFailure::Other && !engineMessage.empty())
        page += "<p id=\"detail\">" + escapedForHtml(engineMessage) + "</p>";
    return page + "</body></html>";
}

}  // namespace mirunea
