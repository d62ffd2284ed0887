#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <vector>

#include "core/page_keys/key_recording.h"
#include "page_keys/page_script_world_gtk.h"

class PageLoader;
class PageMessageBar;

// Record mode of the pane: from a fresh load of the page shown, what the user does in the page becomes
// script lines (see mirunea::KeyRecording), appended as it happens, while the bar shows "記録中" with a
// stop button. The keys still go to the page; the recorder only hears what the counter's script world
// tells of them, which never holds typed text.
class KeyRecorder {
public:
    using AppendLine = std::function<void(const std::string& line)>;

    // The fresh load that starts a recording goes through the pane's loader, as the user's loads do.
    KeyRecorder(WebKitWebView* paneView, PageLoader& paneLoader, PageMessageBar& bar, AppendLine appendLine);
    ~KeyRecorder();
    KeyRecorder(const KeyRecorder&) = delete;
    KeyRecorder& operator=(const KeyRecorder&) = delete;

    static constexpr const char* startLabel = "キー操作を記録";
    static constexpr const char* stopLabel = "記録を終了";

    bool Recording() const { return recording_; }
    // Loads the page shown afresh and records from there; nothing when no page is shown.
    void Start();
    // Writes what is held back (a Tab or Down run) and ends the recording.
    void Stop();
    // What the page's script world told; heard only while recording.
    void Hear(const PageScriptMessage& message);

private:
    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
    static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static void OnAddressChanged(WebKitWebView*, GParamSpec*, gpointer self);
    void TellLoadStarted();
    void Take(const mirunea::RecordingStep& step);
    void FocusReached(const ReportedElement& focused);
    static gboolean OnMarksDue(gpointer self);
    void DrawMarks();
    void ForgetRunTrail();
    void SetPageFlag(bool recording);

    WebKitWebView* view_;
    PageLoader& loader_;
    PageMessageBar& bar_;
    AppendLine appendLine_;
    WebKitUserContentManager* contentManager_;
    WebKitUserScript* flagScript_;
    bool recording_ = false;
    // The fresh load that starts the recording is not one of the user's.
    bool ownLoadPending_ = false;
    // Where the latest navigation that the user's own action in the page started goes, in any frame: the
    // engine asks about every frame's navigations, and a frame may navigate by itself at the same moment,
    // so the main frame's load is matched by its address.
    std::string addressNavigatedByUser_;
    // A load of the main frame has started; the view names its address a moment later.
    bool loadStartedUntold_ = false;
    mirunea::KeyRecording rule_;
    // The elements the Tab run under way reached, for the counter's marks.
    std::vector<std::string> runTrail_;
    // How long the Tabs of a run pause before its marks are drawn, and the drawing then due.
    static constexpr guint marksPauseMs = 50;
    guint marksDue_ = 0;
};
