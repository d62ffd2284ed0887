#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/page_keys/tab_count_report.h"

// An element as the program's page script reports it: described, and with the key that finds it again in
// another load of the page.
struct ReportedElement {
    mirunea::PageElement element;
    std::string key;
};

// What the program's page script tells it: for the counter, the menu and the recorder alike.
struct PageScriptMessage {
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

// The program's script world in one web view. It puts the script into every frame of every page the
// view loads from then on, in a world of the program's own, and hands each message of it to the
// listener. Made before the view's first load.
class PageScriptWorld {
public:
    enum class Role { pane, counter };
    using Listener = std::function<void(const PageScriptMessage&)>;

    PageScriptWorld(WebKitWebView* view, Role role, Listener listener);
    ~PageScriptWorld();
    PageScriptWorld(const PageScriptWorld&) = delete;
    PageScriptWorld& operator=(const PageScriptWorld&) = delete;

    static constexpr const char* worldName = "mirunea-page-keys";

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
// showMarks in page_script.js).
void showMarks(WebKitWebView* view, const std::vector<std::string>& keys);

// Runs a function body in the program's world of the view's page with the named arguments (a{sv},
// floating), not waiting for its end.
void callInWorld(WebKitWebView* view, const char* body, GVariant* arguments);
