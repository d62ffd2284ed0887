/*
 * Checks what happens when a page asks for a new window: the address loads in the pane only if the
 * user clicked and there is a real address to load.
 */
#include "core/browser/new_window_rule.h"

#include <gtest/gtest.h>

namespace {

TEST(NewWindowRule, OnlyAClickedAddressLoadsInThePaneAndTheUserIsToldEitherWay) {
    struct Case {
        bool clicked;
        const char* address;
        bool loadInPane;
        const char* note;
    };
    // The last two rows are clicked yet refused, and with nothing useful to name, their note ends
    // without an address.
    const Case cases[] = {
        {true, "http://127.0.0.1/next", true,
         "新しいウィンドウで開くリンクを、この画面に開きました: http://127.0.0.1/next"},
        {false, "http://127.0.0.1/ad", false,
         "ページが開こうとした新しいウィンドウを開きませんでした: http://127.0.0.1/ad"},
        {true, "about:blank", false, "ページが開こうとした新しいウィンドウを開きませんでした"},
        {true, "", false, "ページが開こうとした新しいウィンドウを開きませんでした"},
    };
    for (const Case& c : cases) {
        const mirunea::NewWindowOutcome outcome = mirunea::newWindowOutcome(c.clicked, c.address);
        EXPECT_EQ(outcome.loadInPane, c.loadInPane) << c.address;
        EXPECT_EQ(outcome.note, c.note) << c.address;
    }
}

}  // namespace
