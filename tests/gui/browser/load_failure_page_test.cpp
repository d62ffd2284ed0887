/*
 * Loads addresses that fail in different ways and checks that the pane answers each with a page
 * whose title gives the reason in Japanese and whose text gives the address. A page that raises an
 * alert comes before each failure, so a message left in the bar would be noticed.
 */
#include <gtk/gtk.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "tests/gui/browser/browser_test_support.h"
#include "tests/gui/browser/untrusted_tls_server.h"

namespace {

using BrowserFailuresTest = BrowserPaneTest;

// A port on 127.0.0.1 where nothing listens: one the system just gave out and took back.
int closedPort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero here, which makes the system choose a free one; getsockname then
    // reads back which.
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

TEST_F(BrowserFailuresTest, EachFailureShowsItsJapanesePageWithTheAddress) {
    UntrustedTlsServer untrusted;
    server.serve("/to-file",
                 {.body = "", .headers = {{"Location", "file:///etc/hostname"}}, .status = "302 Found"});
    server.serve("/alerts", {.body = "<title>alerted</title><script>alert('前のページ')</script>"});
    struct Case {
        std::string address;
        std::string reason;
    };
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/", "接続を拒否されました"},
        {"http://mirunea-test.invalid/", "サーバーが見つかりません"},
        {server.url("/to-file"), "このアドレスは開けません"},
        {untrusted.url("/page"), "サーバーの証明書を信頼できません"},
        {"http://127.0.0.1:25/", "このポートには接続できません"},
    };
    for (const Case& c : cases) {
        // A message of the page before must not stay over the failure.
        loadTyped(server.url("/alerts"));
        // This title differs from the failure titles, so the wait after the next load cannot be
        // met by the previous case's page.
        ASSERT_TRUE(waitForTitle("alerted"));
        loadTyped(c.address);
        EXPECT_TRUE(waitForTitle("ページを表示できません: " + c.reason)) << c.address << ": " << title();
        // For the redirect this is the address that was asked for, not the file address it led to.
        EXPECT_EQ(evaluate("document.getElementById('address').textContent"), c.address);
        EXPECT_FALSE(barShown(messageBar(pane()))) << c.address;
    }
}

}  // namespace
