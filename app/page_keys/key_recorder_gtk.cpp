#include "page_keys/key_recorder_gtk.h"

#include "browser/page_loader_gtk.h"
#include "browser/page_message_bar_gtk.h"
#include "shell/guarded_callback.h"

namespace {

std::optional<mirunea::RecordedKey> recordedKeyNamed(const std::string& name) {
    using mirunea::RecordedKey;
    if (name == "tab") return RecordedKey::tab;
    if (name == "shiftTab") return RecordedKey::shiftTab;
    if (name == "space") return RecordedKey::space;
    if (name == "altEnter") return RecordedKey::altEnter;
    if (name == "down") return RecordedKey::down;
    return std::nullopt;
}

}  // namespace

KeyRecorder::KeyRecorder(WebKitWebView* paneView, PageLoader& paneLoader, PageMessageBar& bar,
                         AppendLine appendLine)
    : view_(paneView),
      loader_(paneLoader),
      bar_(bar),
      appendLine_(std::move(appendLine)),
      contentManager_(webkit_web_view_get_user_content_manager(paneView)),
      // Every frame of every page loaded while recording watches from its start.
      flagScript_(webkit_user_script_new_for_world(
          "globalThis.miruneaRecording = true;", WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, PageScriptWorld::worldName, nullptr, nullptr)) {
    g_signal_connect(view_, "decide-policy", G_CALLBACK(guarded<&KeyRecorder::OnDecidePolicy>), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(guarded<&KeyRecorder::OnLoadChanged>), this);
    g_signal_connect(view_, "notify::uri", G_CALLBACK(guarded<&KeyRecorder::OnAddressChanged>), this);
}

KeyRecorder::~KeyRecorder() {
    ForgetRunTrail();
    g_signal_handlers_disconnect_by_data(view_, this);
    if (recording_) webkit_user_content_manager_remove_script(contentManager_, flagScript_);
    webkit_user_script_unref(flagScript_);
}

void KeyRecorder::Start() {
    const char* address = webkit_web_view_get_uri(view_);
    if (recording_ || address == nullptr) return;
    recording_ = true;
    rule_ = {};
    ForgetRunTrail();
    addressNavigatedByUser_.clear();
    webkit_user_content_manager_add_script(contentManager_, flagScript_);
    bar_.ShowState(rule_.status(), stopLabel, [this] { Stop(); });
    ownLoadPending_ = true;
    loader_.Load(address);
}

void KeyRecorder::Stop() {
    if (!recording_) return;
    Take(rule_.stopped());
    recording_ = false;
    ownLoadPending_ = false;
    loadStartedUntold_ = false;
    webkit_user_content_manager_remove_script(contentManager_, flagScript_);
    SetPageFlag(false);
    bar_.EndState();
}

void KeyRecorder::SetPageFlag(bool recording) {
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&arguments, "{sv}", "on", g_variant_new_boolean(recording));
    callInWorld(view_, "globalThis.miruneaRecording = on;", g_variant_builder_end(&arguments));
}

void KeyRecorder::Hear(const PageScriptMessage& message) {
    if (!recording_ || ownLoadPending_) return;
    using Kind = PageScriptMessage::Kind;
    switch (message.kind) {
        case Kind::key:
            if (const auto key = recordedKeyNamed(message.pressed)) {
                Take(rule_.keyPressed(*key));
                if (message.element) FocusReached(*message.element);
            } else if (message.pressed == "unmapped" && !message.keyName.empty()) {
                Take(rule_.unmappedKeyPressed(message.keyName));
            }
            break;
        case Kind::typed:
            Take(rule_.typedInto(message.fieldType));
            break;
        case Kind::focus:
            if (message.element) FocusReached(*message.element);
            break;
        case Kind::click:
            if (message.element) Take(rule_.clicked(message.element->element));
            break;
        default:
            break;
    }
}

void KeyRecorder::Take(const mirunea::RecordingStep& step) {
    for (const std::string& line : step.lines) appendLine_(line);
    if (!step.notice.empty()) bar_.Add(step.notice);
    if (rule_.runningTabs() == 0) {
        // The run's marks stay on the page as the run ended.
        if (marksDue_ != 0) DrawMarks();
        ForgetRunTrail();
    }
    bar_.ShowState(rule_.status(), stopLabel, [this] { Stop(); });
}

// A new field visit; and each Tab of a run numbers the element it reached, the running count on the
// focused one.
void KeyRecorder::FocusReached(const ReportedElement& focused) {
    rule_.focusMoved();
    if (rule_.runningTabs() == 0) return;
    runTrail_.push_back(focused.key);
    // Drawn once the Tabs pause: marks drawn at each press of a held key would hold back the next one.
    if (marksDue_ != 0) g_source_remove(marksDue_);
    marksDue_ = g_timeout_add(marksPauseMs, guarded<&KeyRecorder::OnMarksDue>, this);
}

gboolean KeyRecorder::OnMarksDue(gpointer self) {
    auto& recorder = *static_cast<KeyRecorder*>(self);
    recorder.marksDue_ = 0;
    recorder.DrawMarks();
    return G_SOURCE_REMOVE;
}

void KeyRecorder::DrawMarks() {
    if (marksDue_ != 0) g_source_remove(marksDue_);
    marksDue_ = 0;
    showMarks(view_, runTrail_);
}

void KeyRecorder::ForgetRunTrail() {
    if (marksDue_ != 0) g_source_remove(marksDue_);
    marksDue_ = 0;
    runTrail_.clear();
}

gboolean KeyRecorder::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    if (webkit_navigation_action_is_user_gesture(action))
        static_cast<KeyRecorder*>(self)->addressNavigatedByUser_ =
            webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    return FALSE;
}

void KeyRecorder::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    auto& recorder = *static_cast<KeyRecorder*>(self);
    if (!recorder.recording_) return;
    if (event == WEBKIT_LOAD_STARTED && !recorder.ownLoadPending_) {
        recorder.ForgetRunTrail();
        recorder.loadStartedUntold_ = true;
    }
    // A load to the address shown already names no new one; a redirect, commit or failure follows.
    if (event != WEBKIT_LOAD_STARTED && recorder.loadStartedUntold_) recorder.TellLoadStarted();
    // From its commit on, the fresh page is the user's to record in.
    if (event == WEBKIT_LOAD_COMMITTED) recorder.ownLoadPending_ = false;
}

void KeyRecorder::OnAddressChanged(WebKitWebView*, GParamSpec*, gpointer self) {
    auto& recorder = *static_cast<KeyRecorder*>(self);
    if (recorder.recording_ && recorder.loadStartedUntold_) recorder.TellLoadStarted();
}

void KeyRecorder::TellLoadStarted() {
    loadStartedUntold_ = false;
    const char* address = webkit_web_view_get_uri(view_);
    const bool byUser = address != nullptr && addressNavigatedByUser_ == address;
    addressNavigatedByUser_.clear();
    Take(rule_.loadStarted(byUser));
}
