/*
 * Drives the browser pane against a local server and checks that a loaded page cannot reach past
 * its bounds, and that losing its web process leaves the window working. Pages are served first,
 * then loaded through the address box, and the outcome is usually read from the page title, which
 * either the page's script or the program sets. Where the right outcome is that nothing happens,
 * events are pumped for a fixed time before the check, because there is no signal to wait for.
 */
#include <gtk/gtk.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/gui/browser/browser_test_support.h"
#include "tests/gui/browser/untrusted_tls_server.h"
#include "tests/gui/browser/user_folders_snapshot.h"
#include "tests/gui/dialog_recorder.h"
#include "web_engine/web_process_sandbox.h"

namespace {

using BrowserHardeningTest = BrowserPaneTest;

TEST_F(BrowserHardeningTest, DownloadsWriteNoFile) {
    server.serve("/downloads", {"text/html", R"(<title>downloads</title>
        <a id="attribute" href="/by-attribute.bin" download>a</a>
        <a id="attachment" href="/as-attachment">b</a>)"});
    server.serve("/by-attribute.bin", {"application/octet-stream", std::string(100000, 'a')});
    // This link has no download attribute, so the response header is what marks it as a download.
    server.serve("/as-attachment", {"application/x-unknown",
                                    std::string(100000, 'b'),
                                    {{"Content-Disposition", "attachment; filename=\"saved.bin\""}}});
    // Taken before the load, so that a file written at any later point of the test shows up as a
    // changed path.
    const UserFoldersSnapshot before = snapshotUserFolders();

    loadTyped(server.url("/downloads"));
    ASSERT_TRUE(waitForTitle("downloads"));
    for (const std::string link : {"attribute", "attachment"}) {
        evaluate("document.getElementById('" + link + "').click()");
    }
    // The request shows that the second click took effect. Without it, an unchanged folder could
    // just mean that no download was tried.
    ASSERT_TRUE(waitFor([&] { return server.requestsFor("/as-attachment").size() == 1; }, pageTimeout));
    pumpEvents(1s);

    EXPECT_EQ(changedPaths(before, snapshotUserFolders()), std::vector<std::string>{});
    // A click that navigated instead of downloading would have changed the title.
    EXPECT_EQ(title(), "downloads") << "the page was replaced";
}

TEST_F(BrowserHardeningTest, PermissionRequestsAreDenied) {
    // The two answers arrive in either order, so the title is set once both are in. Geolocation
    // error code 1 is the standard's "permission denied", which differs from a position that could
    // not be found.
    server.serve("/asks", {"text/html", R"(<title>asking</title><script>
        const answers = {};
        const report = () => { if (answers.location && answers.notifications)
            document.title = 'location ' + answers.location + ', notifications ' + answers.notifications; };
        navigator.geolocation.getCurrentPosition(() => { answers.location = 'granted'; report(); },
                                                 error => { answers.location = 'error ' + error.code; report(); });
        Notification.requestPermission().then(answer => { answers.notifications = answer; report(); });
        </script>)"});
    loadTyped(server.url("/asks"));
    EXPECT_TRUE(waitForTitle("location error 1, notifications denied")) << title();
}

TEST_F(BrowserHardeningTest, UntrustedCertificateStopsTheLoadBeforeAnyRequest) {
    UntrustedTlsServer untrusted;
    loadTyped(untrusted.url("/page"));
    EXPECT_TRUE(waitForTitle("ページを表示できません: サーバーの証明書を信頼できません")) << title();
    // At least one connection shows that the engine did get as far as the server, so the zero
    // requests below mean the load stopped at the certificate.
    EXPECT_GE(untrusted.connectionsOffered(), 1);
    EXPECT_EQ(untrusted.requestsReceived(), 0);
}

TEST_F(BrowserHardeningTest, LocalPageCannotReadOtherLocalFiles) {
    // The process id keeps test programs that run at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mirunea-file-page-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the page is loaded.
    std::ofstream(folder / "secret.txt") << "secret";
    // The request is synchronous (third argument false), so a refusal is thrown out of send() and
    // lands in the catch. A successful read would give a title starting with "read: ".
    std::ofstream(folder / "page.html") << R"(<title>local</title><script>
        try {
            const request = new XMLHttpRequest();
            request.open('GET', 'secret.txt', false);
            request.send();
            document.title = 'read: ' + request.responseText;
        } catch (error) { document.title = 'refused'; }
        </script>)";

    loadTyped("file://" + (folder / "page.html").string());
    EXPECT_TRUE(waitForTitle("refused")) << title();
    std::filesystem::remove_all(folder);
}

TEST_F(BrowserHardeningTest, KilledWebProcessLeavesTheProgramRunningAndTheNextLoadWorks) {
    server.serve("/first", {"text/html", "<title>first</title>"});
    server.serve("/second", {"text/html", "<title>second</title>"});
    memo().SetValue(wxString::FromUTF8("Tai-ID\nスクリプト\n"));
    loadTyped(server.url("/first"));
    ASSERT_TRUE(waitForTitle("first"));

    bool terminated = false;
    // The unary plus turns the captureless lambda into a plain function pointer for G_CALLBACK, so
    // the flag has to travel as the signal's user data.
    g_signal_connect(view(), "web-process-terminated",
                     G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer flag) {
                         *static_cast<bool*>(flag) = true;
                     }),
                     &terminated);
    const std::vector<pid_t> processes = webProcessesOfThisProgram();
    ASSERT_FALSE(processes.empty());
    for (pid_t process : processes) kill(process, SIGKILL);
    // The next load waits for this signal, so that it starts after the engine has noticed the loss
    // of the process.
    ASSERT_TRUE(waitFor([&] { return terminated; }, pageTimeout));

    DialogRecorder recorder;
    loadTyped(server.url("/second"));
    EXPECT_TRUE(waitForTitle("second"));
    EXPECT_EQ(memo().GetValue().utf8_string(), "Tai-ID\nスクリプト\n");
    EXPECT_EQ(recorder.dialogsShown, 0);
    EXPECT_TRUE(form->IsShown());
    g_signal_handlers_disconnect_by_data(view(), &terminated);
}

TEST_F(BrowserHardeningTest, WebProcessRunsWithoutTheNetworkWhereTheSandboxCanStart) {
    if (!WebProcessSandboxTrial().SandboxCanStart())
        GTEST_SKIP() << "this machine cannot start the engine's sandbox";
    server.serve("/page", {"text/html", "<title>page</title>"});
    loadTyped(server.url("/page"));
    ASSERT_TRUE(waitForTitle("page"));

    // The link's target names the namespace, in the form "net:[number]", so two processes share a
    // network exactly when these texts are equal. "self" stands for the test program.
    const auto networkNamespace = [](const std::string& process) {
        return std::filesystem::read_symlink("/proc/" + process + "/ns/net").string();
    };
    const std::vector<pid_t> processes = webProcessesOfThisProgram();
    ASSERT_FALSE(processes.empty());
    for (pid_t process : processes)
        EXPECT_NE(networkNamespace(std::to_string(process)), networkNamespace("self"));
}

}  // namespace
