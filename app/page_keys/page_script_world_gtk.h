#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/page_keys/key_page.h"
#include "core/page_keys/page_script_message.h"

// The program's script world in one web view. It puts the script into every frame of every page the
// view loads from then on, in a world of the program's own, and hands each message of it to the
// listener. Made before the view's first load.
class PageScriptWorld {
public:
    enum class Role { pane, counter };
    using Listener = std::function<void(const mirunea::PageScriptMessage&)>;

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
std::optional<mirunea::ReportedElement> reportedElement(JSCValue* value);
// A property of such a result: a flag, or an element described.
bool booleanProperty(JSCValue* object, const char* name);
std::optional<mirunea::ReportedElement> elementProperty(JSCValue* object, const char* name);

// Labels the elements the marks name on the view's page, the last as the target (see
// page_script_marks.js).
void showMarks(WebKitWebView* view, const std::vector<mirunea::PageMark>& marks);
// Keeps the element the key names clear of the view's edges as the view changes size, until the user
// clicks or the next marks (see page_script_kept_in_view.js).
void keepInView(WebKitWebView* view, const std::string& key);

// Runs a function body in the program's world of the view's page with the named arguments (a{sv},
// floating), not waiting for its end.
void callInWorld(WebKitWebView* view, const char* body, GVariant* arguments);

// A flag of the page script's, a global of the program's world, set in every frame: in those shown at
// once, and in every frame of the pages loaded later from its document's start.
class PageScriptFlag {
public:
    PageScriptFlag(WebKitWebView* view, std::string name);
    ~PageScriptFlag();
    PageScriptFlag(const PageScriptFlag&) = delete;
    PageScriptFlag& operator=(const PageScriptFlag&) = delete;

    void Set(bool on);

private:
    WebKitWebView* view_;
    std::string name_;
    WebKitUserScript* setAtStart_;
    bool on_ = false;
};
