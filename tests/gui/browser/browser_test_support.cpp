/*
 * Lets the browser tests act on the pane as a user would and read back what it shows. The
 * fixture's methods reach the pane through the main window's controls and its web view through the
 * pane, so those that need the view work only after a load has created it. Failed lookups throw,
 * which also works in functions that return a value, where a fatal assertion cannot be used. The
 * free functions inspect the process table, the GTK windows and the message bar's widgets
 * directly.
 */
#include "tests/gui/browser/browser_test_support.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

#include "tests/support/process_table.h"

BrowserPane& BrowserPaneTest::pane() {
    wxWindow& slot = findControl(*form, "BrowserPane_container");
    auto* found = dynamic_cast<BrowserPane*>(slot.GetChildren().GetFirst()->GetData());
    if (found == nullptr) throw std::runtime_error("the pane's slot holds no browser pane");
    return *found;
}

WebKitWebView* BrowserPaneTest::view() {
    WebKitWebView* webView = BrowserPane::Native::of(pane()).view;
    if (webView == nullptr) throw std::runtime_error("the pane has no web view yet");
    return webView;
}

void BrowserPaneTest::loadTyped(const std::string& typed) {
    address().SetValue(wxString::FromUTF8(typed));
    click("Button4");
}

// The engine gives null while the page has no title, and a string must not be built from null.
std::string BrowserPaneTest::title() {
    const gchar* current = webkit_web_view_get_title(view());
    return current != nullptr ? current : "";
}

void BrowserPaneTest::givePageTheKeyboard() {
    GtkWidget* webView = GTK_WIDGET(view());
    gtk_widget_grab_focus(webView);
    ASSERT_TRUE(waitFor([&] { return gtk_widget_has_focus(webView); }, 2s));
    // The focus change still has to reach the web process, which runs apart from this one, so it
    // gets a moment before keys are sent.
    pumpEvents(200ms);
}

// The title is read afresh on each try, so a load must have created the view before this is
// called.
bool BrowserPaneTest::waitForTitle(const std::string& expected) {
    return waitFor([&] { return title() == expected; }, pageTimeout);
}

std::string BrowserPaneTest::evaluate(const std::string& script) {
    return evaluateIn(view(), script);
}

void BrowserPaneTest::refuseNextLine(std::exception_ptr refusal) {
    lineRefusal_ = std::move(refusal);
    // The callbacks hold the fixture itself, so they are usable only while the test object lives.
    pane().OfferPageKeys({[this] { return address().GetValue().utf8_string(); },
                          [this] { return memo().GetValue().utf8_string(); },
                          [this](const std::string& line) {
                              // The exchange empties the stored refusal before throwing it, so one
                              // line is refused and the following ones are kept.
                              if (lineRefusal_) std::rethrow_exception(std::exchange(lineRefusal_, nullptr));
                              linesTaken.push_back(line);
                          },
                          [] { return 1; }, [](int) {}});
}

std::vector<pid_t> webProcessesOfThisProgram() {
    const auto table = processTable();
    std::vector<pid_t> found;
    for (const auto& [pid, entry] : table) {
        // Linux keeps 15 characters of a process name, so the 16 of "WebKitWebProcess" lose their
        // last one. rfind from position 0 tests for a prefix.
        if (entry.name.rfind("WebKitWebProces", 0) != 0) continue;
        // A sandbox can put helper processes in between, so the whole line of parents is climbed.
        // With the test as 100, a helper as 120 and the web process as 130, the climb goes 120,
        // 100 and matches. It gives up at pid 1 or at a parent that is not in the table.
        for (pid_t ancestor = entry.parent; ancestor > 1 && table.count(ancestor) != 0;
             ancestor = table.at(ancestor).parent) {
            if (ancestor == getpid()) {
                found.push_back(pid);
                break;
            }
        }
    }
    return found;
}

void clickInPage(WebKitWebView* view, int x, int y) {
    GtkWidget* widget = GTK_WIDGET(view);
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gtk_widget_get_display(widget)));
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        // gdk_event_free() drops a reference to the window, so the event needs one of its own.
        event->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
        event->button.send_event = TRUE;
        event->button.time = GDK_CURRENT_TIME;
        event->button.x = x;
        event->button.y = y;
        event->button.button = 1;
        gdk_event_set_device(event, pointer);
        // Hands the event straight to the widget, so the result does not depend on where the real
        // pointer is.
        gtk_widget_event(widget, event);
        gdk_event_free(event);
    }
}

const PageMessageBar::Widgets& messageBar(BrowserPane& pane) {
    return BrowserPane::Native::of(pane).messageBar.widgets();
}

std::string shownText(const PageMessageBar::Widgets& bar) {
    return gtk_label_get_text(GTK_LABEL(bar.text));
}

std::string shownHeading(const PageMessageBar::Widgets& bar) {
    // A hidden label keeps its text, so visibility is checked first. The flag is the widget's own
    // and says nothing of whether the bar around it is shown.
    return gtk_widget_get_visible(bar.heading) ? gtk_label_get_text(GTK_LABEL(bar.heading)) : "";
}

std::string countText(const PageMessageBar::Widgets& bar) {
    return gtk_widget_get_visible(bar.count) ? gtk_label_get_text(GTK_LABEL(bar.count)) : "";
}

bool barShown(const PageMessageBar::Widgets& bar) {
    return gtk_widget_get_visible(bar.bar);
}

// Windows a user would see on the desktop; hidden helper windows and tooltips do not count.
int countShownWindows() {
    GList* toplevels = gtk_window_list_toplevels();
    int count = 0;
    for (GList* item = toplevels; item != nullptr; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        // Tooltips and menus are popup windows in GTK, which this type check leaves out.
        if (gtk_window_get_window_type(window) == GTK_WINDOW_TOPLEVEL &&
            gtk_widget_get_visible(GTK_WIDGET(window)))
            ++count;
    }
    // The caller owns the list but not the windows in it, so just the list is freed.
    g_list_free(toplevels);
    return count;
}

// Finds the button by elimination, since the bar's widgets do not name it: the tree is walked from
// the bar, and a visible button that is none of the known parts is taken.
GtkWidget* closeButtonOf(const PageMessageBar::Widgets& bar) {
    const GtkWidget* parts[] = {bar.ok, bar.cancel, bar.previous, bar.next, bar.stop, bar.stopLoading};
    GtkWidget* close = nullptr;
    // A std::function, because the walk calls itself and its address must pass through GTK's C
    // callback as plain data.
    std::function<void(GtkWidget*)> visit = [&](GtkWidget* widget) {
        if (GTK_IS_BUTTON(widget) && gtk_widget_get_visible(widget) &&
            std::find(std::begin(parts), std::end(parts), widget) == std::end(parts))
            close = widget;
        // forall also visits a container's internal children, which gtk_container_foreach() would
        // pass over.
        if (GTK_IS_CONTAINER(widget))
            gtk_container_forall(
                GTK_CONTAINER(widget),
                [](GtkWidget* child, gpointer next) { (*static_cast<decltype(visit)*>(next))(child); },
                &visit);
    };
    visit(bar.bar);
    return close;
}
