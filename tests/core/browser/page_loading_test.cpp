#include "core/browser/page_loading.h"

#include <gtest/gtest.h>

namespace {

TEST(PageLoading, TheNoticeNamesTheHostAndTheStoppedNoteTheWholeAddress) {
    EXPECT_EQ(mirunea::pageLoadingText("https://example.com:8443/slow?x=1"),
              "example.com:8443 を読み込んでいます… (Esc で中止)");
    EXPECT_EQ(mirunea::pageLoadingText("file:///tmp/page.html"), "ページを読み込んでいます… (Esc で中止)");
    EXPECT_EQ(mirunea::loadingStoppedText("https://example.com/slow"),
              "読み込みを中止しました: https://example.com/slow");
}

}  // namespace
