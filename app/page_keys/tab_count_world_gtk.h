#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/page_keys/tab_count_report.h"

// An element as the counter's script reports it: described, and with the key that finds it again in
// another load of the page.
struct ReportedElement {
    mirunea::PageElement element;
    std::string key;
};

// What the counter's script in a page tells the program.
struct TabCountMessage {
    enum class Kind { menuTarget, menuRefused, focus, tabDown, changed, key, typed, click, unknown };
    Kind kind = Kind::unknown;
    // focus: the element that got it; menuTarget and click: the one clicked; key: for a Tab that moved
    // the focus within its frame, the element it reached. While recording, a focus or Tab names the
    // element by its key only.
    std::optional<ReportedElement> element;
    std::optional<ReportedElement> meant;  // menuTarget: the Tab stop the user means by it, if any
    std::string whyNotATabStop;            // menuTarget: why Tab does not reach the meant (or clicked) one
    // While recording.
    std::string pressed;    // key: "tab", "shiftTab", "space", "altEnter", "down" or "unmapped"
    std::string keyName;    // key: an unmapped key's name, which never holds a typed character
    std::string fieldType;  // typed: the field's input type, "textarea" or "editable"
};

// The Tab counter's script world in one web view. It puts the script into every frame of every page the
// view loads from then on, in a world of the program's own, and hands each message of it to the
// listener. Made before the view's first load.
class TabCountWorld {
public:
    enum class Role { pane, counter };
    using Listener = std::function<void(const TabCountMessage&)>;

    TabCountWorld(WebKitWebView* view, Role role, Listener listener);
    ~TabCountWorld();
    TabCountWorld(const TabCountWorld&) = delete;
    TabCountWorld& operator=(const TabCountWorld&) = delete;

    static constexpr const char* worldName = "mirunea-tab-count";

private:
    static void OnMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);

    WebKitUserContentManager* contentManager_;
    Listener listener_;
};

// The description of an element the script gave as the result of a call in its world.
std::optional<ReportedElement> reportedElement(JSCValue* value);
// A property of such a result: a flag, or an element described.
bool booleanProperty(JSCValue* object, const char* name);
std::optional<ReportedElement> elementProperty(JSCValue* object, const char* name);

// Numbers the elements the keys name on the view's page, 1 to n in order, the last as the target (see
// showMarks in tab_count_script.js).
void showMarks(WebKitWebView* view, const std::vector<std::string>& keys);

// Runs a function body in the counter's world of the view's page with the named arguments (a{sv},
// floating), not waiting for its end.
void callInWorld(WebKitWebView* view, const char* body, GVariant* arguments);
