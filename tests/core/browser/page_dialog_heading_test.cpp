#include "core/browser/page_dialog_heading.h"

#include <gtest/gtest.h>

namespace {

TEST(PageDialogHeading, NamesThePagesHostAndNothingElseOfItsAddress) {
    struct Case {
        const char* address;
        const char* heading;
    };
    const Case cases[] = {
        {"https://example.com/login?next=/#top", "example.com のページからのメッセージ"},
        {"http://127.0.0.1:8080/save", "127.0.0.1:8080 のページからのメッセージ"},
        {"http://user:secret@example.com/", "example.com のページからのメッセージ"},
        {"http://[::1]:80?q", "[::1]:80 のページからのメッセージ"},
        {"file:///home/user/page.html", "このページからのメッセージ"},
        {"data:text/html,<script>alert(1)</script>", "このページからのメッセージ"},
        {"about:blank", "このページからのメッセージ"},
        {"", "このページからのメッセージ"},
    };
    for (const Case& c : cases) EXPECT_EQ(mirunea::pageDialogHeading(c.address), c.heading) << c.address;
}

}  // namespace
