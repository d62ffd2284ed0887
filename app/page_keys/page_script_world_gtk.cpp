/*
 * Links the program with a script that runs in the page but in a script world of its own, apart
 * from the page's scripts. PageScriptWorld puts the script into each frame and turns the objects
 * it posts into PageScriptMessage values for the listener. The other way, showMarks, keepInView
 * and PageScriptFlag go through callInWorld, which hands values over as arguments instead of
 * writing them into the code.
 */
#include "page_keys/page_script_world_gtk.h"

#include <string_view>

#include "core/page_keys/key_recording.h"
#include "page_keys/page_script.h"
#include "shell/guarded_callback.h"

namespace {

// The signal's detail, the registration and its removal must agree on this name, or messages do
// not arrive.
constexpr const char* handlerName = "miruneaPageKeys";

// A property that is missing or is no string gives an empty text, so a number is not converted.
// The value read and the text made from it are both owned here and released.
std::string stringProperty(JSCValue* object, const char* name) {
    JSCValue* value = jsc_value_object_get_property(object, name);
    std::string text;
    if (jsc_value_is_string(value)) {
        char* utf8 = jsc_value_to_string(value);
        text = utf8;
        g_free(utf8);
    }
    g_object_unref(value);
    return text;
}

// Names are matched exactly. One that is not listed gives unknown, and the message still goes to
// the listener.
mirunea::PageScriptMessage::Kind kindNamed(std::string_view name) {
    using Kind = mirunea::PageScriptMessage::Kind;
    if (name == "menuTarget") return Kind::menuTarget;
    if (name == "menuRefused") return Kind::menuRefused;
    if (name == "focus") return Kind::focus;
    if (name == "tabDown") return Kind::tabDown;
    if (name == "changed") return Kind::changed;
    if (name == "key") return Kind::key;
    if (name == "typed") return Kind::typed;
    if (name == "click") return Kind::click;
    if (name == "stopsBefore") return Kind::stopsBefore;
    if (name == "pageLeft") return Kind::pageLeft;
    return Kind::unknown;
}

// Makes a call of the script's function with the role and the list of types. For the pane and two
// types a and b the end reads ('pane', ['a', 'b']); the types are not escaped, so they must hold
// no quote or backslash.
std::string scriptFor(PageScriptWorld::Role role) {
    const char* roleName = role == PageScriptWorld::Role::pane ? "pane" : "counter";
    std::string oneLineTypes;
    for (std::string_view type : mirunea::oneLineFieldTypes)
        oneLineTypes += (oneLineTypes.empty() ? "'" : ", '") + std::string(type) + "'";
    return std::string("(") + pageScript + ")('" + roleName + "', [" + oneLineTypes + "]);";
}

}  // namespace

// Follows JavaScript's rules of truth: a missing property, 0 and an empty string give false, but
// any other string gives true, even "false".
bool booleanProperty(JSCValue* object, const char* name) {
    JSCValue* value = jsc_value_object_get_property(object, name);
    const bool set = jsc_value_to_boolean(value);
    g_object_unref(value);
    return set;
}

std::optional<mirunea::ReportedElement> elementProperty(JSCValue* object, const char* name) {
    JSCValue* value = jsc_value_object_get_property(object, name);
    std::optional<mirunea::ReportedElement> element = reportedElement(value);
    g_object_unref(value);
    return element;
}

// Only a value that is no object gives no element. In an object, missing fields become empty texts
// or false, so a caller can get an element with an empty key.
std::optional<mirunea::ReportedElement> reportedElement(JSCValue* value) {
    if (!jsc_value_is_object(value) || jsc_value_is_null(value)) return std::nullopt;
    mirunea::ReportedElement reported;
    reported.key = stringProperty(value, "key");
    mirunea::PageElement& element = reported.element;
    element.tag = stringProperty(value, "tag");
    element.type = stringProperty(value, "type");
    element.role = stringProperty(value, "role");
    element.id = stringProperty(value, "id");
    element.name = stringProperty(value, "name");
    element.label = stringProperty(value, "label");
    element.placeholder = stringProperty(value, "placeholder");
    element.autocomplete = stringProperty(value, "autocomplete");
    element.editable = booleanProperty(value, "editable");
    element.text = stringProperty(value, "text");
    element.inFrame = booleanProperty(value, "inFrame");
    element.inRadioGroup = booleanProperty(value, "inRadioGroup");
    element.inShadowTree = booleanProperty(value, "inShadowTree");
    return reported;
}

void showMarks(WebKitWebView* view, const std::vector<mirunea::PageMark>& marks) {
    // Keys are JSON texts, which never hold a raw line break, and labels are one line each.
    std::string keys;
    std::string labels;
    for (const mirunea::PageMark& mark : marks) {
        // Both lists take their separator from keys, so the entries stay paired even when a label
        // is empty. Marks k1 with label 1 and k2 with label 2 become "k1\nk2" and "1\n2", which
        // the page splits again. This needs a first key that is not empty.
        const char* between = keys.empty() ? "" : "\n";
        keys += between + mark.key;
        labels += between + mark.label;
    }
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&arguments, "{sv}", "keys", g_variant_new_string(keys.c_str()));
    g_variant_builder_add(&arguments, "{sv}", "labels", g_variant_new_string(labels.c_str()));
    callInWorld(view, "miruneaPageKeys.showMarks(keys.split('\\n'), labels.split('\\n'));",
                g_variant_builder_end(&arguments));
}

// The key travels as an argument, so the quotes in its JSON text need no escaping.
void keepInView(WebKitWebView* view, const std::string& key) {
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&arguments, "{sv}", "key", g_variant_new_string(key.c_str()));
    callInWorld(view, "miruneaPageKeys.keepInView(key);", g_variant_builder_end(&arguments));
}

// Runs in the main frame and returns at once. No callback is given, so neither a result nor an
// error in the page comes back. The names in the arguments dictionary are the variables body can
// use, and the call takes over the floating reference of the dictionary.
void callInWorld(WebKitWebView* view, const char* body, GVariant* arguments) {
    webkit_web_view_call_async_javascript_function(view, body, -1, arguments, PageScriptWorld::worldName,
                                                   nullptr, nullptr, nullptr, nullptr);
}

PageScriptWorld::PageScriptWorld(WebKitWebView* view, Role role, Listener listener)
    : contentManager_(webkit_web_view_get_user_content_manager(view)), listener_(std::move(listener)) {
    const std::string source = scriptFor(role);
    // At document start the script is in place before the page's own scripts run. Without lists of
    // addresses it goes into pages of every address.
    WebKitUserScript* script = webkit_user_script_new_for_world(
        source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
        worldName, nullptr, nullptr);
    webkit_user_content_manager_add_script(contentManager_, script);
    // The content manager keeps its own reference.
    webkit_user_script_unref(script);
    const std::string signal = std::string("script-message-received::") + handlerName;
    // Connected before the handler is registered, so that no message can arrive while nobody
    // listens.
    g_signal_connect(contentManager_, signal.c_str(), G_CALLBACK(guarded<&PageScriptWorld::OnMessage>), this);
    webkit_user_content_manager_register_script_message_handler_in_world(contentManager_, handlerName,
                                                                         worldName);
}

PageScriptWorld::~PageScriptWorld() {
    g_signal_handlers_disconnect_by_data(contentManager_, this);
    webkit_user_content_manager_unregister_script_message_handler_in_world(contentManager_, handlerName,
                                                                           worldName);
    // Takes out every script of this content manager, not just the one added above, so a script
    // that a PageScriptFlag added goes too.
    webkit_user_content_manager_remove_all_scripts(contentManager_);
}

// A message that is no object is dropped. The value belongs to the result, so it is not released
// here.
void PageScriptWorld::OnMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_object(value)) return;
    mirunea::PageScriptMessage message;
    message.kind = kindNamed(stringProperty(value, "kind"));
    // A menu message carries two elements, the one clicked under "clicked" and the one meant under
    // "meant"; the other kinds send theirs under "element". Parts a kind does not send end up
    // empty.
    message.element = elementProperty(
        value, message.kind == mirunea::PageScriptMessage::Kind::menuTarget ? "clicked" : "element");
    message.meant = elementProperty(value, "meant");
    message.whyNotATabStop = stringProperty(value, "why");
    message.pressed = stringProperty(value, "pressed");
    message.keyName = stringProperty(value, "name");
    static_cast<PageScriptWorld*>(self)->listener_(message);
}

// The name is written into JavaScript as it is, so it must be a valid property name. The script is
// only made here; Set adds it.
PageScriptFlag::PageScriptFlag(WebKitWebView* view, std::string name)
    : view_(view),
      name_(std::move(name)),
      setAtStart_(webkit_user_script_new_for_world(
          ("globalThis." + name_ + " = true;").c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, PageScriptWorld::worldName, nullptr, nullptr)) {}

// While the flag is on, the view must still be alive here. The page now shown keeps its flag; only
// later loads go without it.
PageScriptFlag::~PageScriptFlag() {
    if (on_)
        webkit_user_content_manager_remove_script(webkit_web_view_get_user_content_manager(view_),
                                                  setAtStart_);
    webkit_user_script_unref(setAtStart_);
}

// A flag has to reach two places: the user script sets it in documents loaded from now on, and the
// call at the end sets or clears it in the one already loaded. Setting the value it has does
// nothing, so the script is not added twice.
void PageScriptFlag::Set(bool on) {
    if (on == on_) return;
    on_ = on;
    WebKitUserContentManager* contentManager = webkit_web_view_get_user_content_manager(view_);
    if (on)
        webkit_user_content_manager_add_script(contentManager, setAtStart_);
    else
        webkit_user_content_manager_remove_script(contentManager, setAtStart_);
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE("a{sv}"));
    // The engine passes numbers, strings and dictionaries to the page, no booleans.
    g_variant_builder_add(&arguments, "{sv}", "on", g_variant_new_int32(on ? 1 : 0));
    callInWorld(view_, ("globalThis." + name_ + " = on === 1;").c_str(), g_variant_builder_end(&arguments));
}
