#include "browser_test_support.h"
#include "user_folders_snapshot.h"

namespace {

using BrowserStorageTest = BrowserPaneTest;

// What a site may try to keep: cookies from the server and from script, local and session storage, an
// indexed database, a cacheable image, a favicon and history.
constexpr const char* keepingPage = R"(<title>keeping</title>
    <link rel="icon" href="/favicon.png"><img src="/image.png">
    <script>
    document.cookie = 'fromScript=1; max-age=86400';
    localStorage.setItem('kept', 'yes');
    sessionStorage.setItem('kept', 'yes');
    const opening = indexedDB.open('kept', 1);
    opening.onupgradeneeded = () => opening.result.createObjectStore('things');
    opening.onsuccess = () => {
        const writing = opening.result.transaction('things', 'readwrite');
        writing.objectStore('things').put('yes', 'kept');
        writing.oncomplete = () => { document.title = 'kept'; };
    };
    </script>)";

// A 1×1 PNG.
const std::string pixel(
    "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\rIDATx\x9c"
    "c\xf8\xff\xff?\0\x05\xfe\x02\xfe\xa7\x35\x81\x84\0\0\0\0IEND\xae\x42\x60\x82",
    67);

TEST_F(BrowserStorageTest, NothingOfThePagesIsWrittenUnderTheUserFolders) {
    server.serve("/keep", {"text/html",
                           keepingPage,
                           {{"Set-Cookie", "fromServer=1; Max-Age=86400; Path=/"},
                            {"Cache-Control", "max-age=3600"}}});
    server.serve("/image.png", {"image/png", pixel, {{"Cache-Control", "max-age=3600"}}});
    server.serve("/favicon.png", {"image/png", pixel, {{"Cache-Control", "max-age=3600"}}});
    server.serve("/elsewhere", {"text/html", "<title>elsewhere</title>"});
    const UserFoldersSnapshot before = snapshotUserFolders();

    loadTyped(server.url("/keep"));
    ASSERT_TRUE(waitForTitle("kept"));
    EXPECT_EQ(evaluate("document.cookie"), "fromServer=1; fromScript=1")
        << "the page could not store anything";
    loadTyped(server.url("/elsewhere"));
    ASSERT_TRUE(waitForTitle("elsewhere"));
    EXPECT_EQ(changedPaths(before, snapshotUserFolders()), std::vector<std::string>{})
        << "while the pane is open";

    form->Destroy();
    form = nullptr;
    pumpEvents(1s);
    EXPECT_EQ(changedPaths(before, snapshotUserFolders()), std::vector<std::string>{})
        << "after the pane is gone";
}

}  // namespace
