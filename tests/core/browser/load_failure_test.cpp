/*
 * Covers the path from an engine's load error to the page shown for it. A domain and code are
 * mapped to a failure kind, or to none when the load was merely stopped; a kind has a Japanese
 * reason, and the page combines that reason with the address. The port check is tested separately,
 * and the page tests make sure that address and engine text are escaped before they reach the
 * HTML.
 */
#include "core/browser/load_failure.h"

#include <gtest/gtest.h>

namespace {

using mirunea::LoadFailure;

TEST(LoadFailure, EachEngineErrorGivesItsJapaneseReasonAndStoppedLoadsGiveNone) {
    struct Case {
        const char* domain;
        int code;
        std::optional<LoadFailure> failure;
        const char* reason;
    };
    // A code means something only together with its domain: 1 is an unknown host from the resolver
    // but falls to Other from g-io-error-quark. An unlisted pair also ends as Other, so it still
    // gets a reason.
    const Case cases[] = {
        {"g-io-error-quark", 39, LoadFailure::ConnectionRefused, "接続を拒否されました"},
        {"g-resolver-error-quark", 0, LoadFailure::HostNotFound, "サーバーが見つかりません"},
        {"g-resolver-error-quark", 1, LoadFailure::HostNotFound, "サーバーが見つかりません"},
        {"g-tls-error-quark", 3, LoadFailure::UntrustedCertificate, "サーバーの証明書を信頼できません"},
        {"WebKitPolicyError", 103, LoadFailure::RestrictedPort, "このポートには接続できません"},
        {"g-io-error-quark", 24, LoadFailure::TimedOut, "応答がありません"},
        {"WebKitNetworkError", 399, LoadFailure::Other, "読み込みに失敗しました"},
        {"g-io-error-quark", 1, LoadFailure::Other, "読み込みに失敗しました"},
        // Replaced by another load, or a response the pane dropped: nothing to tell.
        {"WebKitNetworkError", 302, std::nullopt, ""},
        {"WebKitPolicyError", 102, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const std::optional<LoadFailure> failure = mirunea::loadFailureOf(c.domain, c.code);
        EXPECT_EQ(failure, c.failure) << c.domain << " " << c.code;
        // A stopped load has no kind to ask a reason for, so its reason column stays empty and
        // unread.
        if (failure) {
            EXPECT_EQ(mirunea::loadFailureReason(*failure), c.reason) << c.domain << " " << c.code;
        }
    }
}

TEST(LoadFailure, OnlyTheWebsBadPortsOfHttpAddressesAreRestricted) {
    for (int port : {25, 0, 1, 110, 6000, 10080}) {
        EXPECT_TRUE(mirunea::isRestrictedPort("http", port)) << port;
        EXPECT_TRUE(mirunea::isRestrictedPort("https", port)) << port;
    }
    // 10081 is next to the restricted 10080, so a range test in place of exact ports would fail
    // here.
    for (int port : {-1, 80, 443, 8080, 10081, 65535})
        EXPECT_FALSE(mirunea::isRestrictedPort("http", port)) << port;
    EXPECT_FALSE(mirunea::isRestrictedPort("ftp", 21));
    // Port 25 is restricted for http above, so here it is the scheme that decides.
    EXPECT_FALSE(mirunea::isRestrictedPort("file", 25));
}

TEST(LoadFailure, ThePageNamesTheFailureAndTheAddressWithOutsideTextEscaped) {
    const std::string page =
        mirunea::loadFailurePage(LoadFailure::ConnectionRefused,
                                 "http://127.0.0.1:9/<script>alert('x')</script>&a=\"1\"", "<b>engine</b>");
    EXPECT_NE(page.find("<title>ページを表示できません: 接続を拒否されました</title>"), std::string::npos);
    // The ampersand must be escaped first or all characters in one pass; otherwise the "&" of
    // "&lt;" would be escaped again to "&amp;lt;".
    EXPECT_NE(
        page.find("http://127.0.0.1:9/&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;a=&quot;1&quot;"),
        std::string::npos)
        << page;
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("engine"), std::string::npos) << "a known failure needs no engine text";

    // Other has no specific reason to give, so here the engine's own text is shown, escaped like
    // the address.
    const std::string other = mirunea::loadFailurePage(LoadFailure::Other, "x", "Bad <thing> & more");
    EXPECT_NE(other.find("ページを表示できません: 読み込みに失敗しました"), std::string::npos);
    EXPECT_NE(other.find("Bad &lt;thing&gt; &amp; more"), std::string::npos) << other;
}

}  // namespace
