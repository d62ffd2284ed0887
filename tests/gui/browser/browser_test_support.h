#pragma once

#include <sys/types.h>
#include <webkit2/webkit2.h>

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "browser/browser_pane_gtk.h"
#include "tests/gui/browser/page_driving.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/recording_http_server.h"

// A fresh main window and a fresh local server for each test.
class BrowserPaneTest : public MainWindowTest {
protected:
    BrowserPane& pane();
    // The pane's web view; fails the test when no load has created it yet.
    WebKitWebView* view();

    // Types the text into the address box and clicks "ＵＲＬ読込", as the user does.
    void loadTyped(const std::string& typed);

    std::string title();
    bool waitForTitle(const std::string& expected);
    // Runs the script in the page and gives its result as text.
    std::string evaluate(const std::string& script);
    // The keyboard goes to the page without a click into it, which would move the page's focus: the
    // engine's view takes the window's focus as when the user comes to it, and the page keeps its own.
    void givePageTheKeyboard();

    // Gives the pane's counter and recorder a script that refuses the next line with `refusal`, as an
    // editor that cannot take more text does (the GTK one always has room), and keeps the later lines in
    // `linesTaken`. Before the first load, which hands the script to the counter.
    void refuseNextLine(std::exception_ptr refusal);
    std::vector<std::string> linesTaken;

    RecordingHttpServer server;

private:
    std::exception_ptr lineRefusal_;
};

// Pids of the engine's web processes started for this test program, sandboxed or not.
std::vector<pid_t> webProcessesOfThisProgram();

// A left click at the point of the pane's page, delivered as the pointer would deliver it, so that
// the page sees a user gesture.
void clickInPage(WebKitWebView* view, int x, int y);

// The bar below the page, and what it shows.
const PageMessageBar::Widgets& messageBar(BrowserPane& pane);
std::string shownText(const PageMessageBar::Widgets& bar);
// Who the bar says is speaking; empty while no heading is shown.
std::string shownHeading(const PageMessageBar::Widgets& bar);
std::string countText(const PageMessageBar::Widgets& bar);
bool barShown(const PageMessageBar::Widgets& bar);
// The bar's own close button, "×", the one shown button that is not among its parts; null when none shows.
GtkWidget* closeButtonOf(const PageMessageBar::Widgets& bar);

// Windows a user would see on the desktop; hidden helper windows and tooltips do not count.
int countShownWindows();
