#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/page_keys/key_page.h"
#include "page_keys/page_script_world_gtk.h"

class PageLoader;

// A WebKitGTK web view as the key features use it: the pane's own, or one the counter makes out of the
// user's sight (an offscreen window with a view of the pane's context, settings and size).
class WebViewKeyPage final : public mirunea::KeyPage {
public:
    // The pane's view, which loads through the pane's loader; made before the view's first load.
    WebViewKeyPage(WebKitWebView* paneView, PageLoader& paneLoader);
    ~WebViewKeyPage() override;
    WebViewKeyPage(const WebViewKeyPage&) = delete;
    WebViewKeyPage& operator=(const WebViewKeyPage&) = delete;

    void AddListener(Listener& listener) override;
    void RemoveListener(Listener& listener) override;
    void Load(const std::string& address) override;
    void Unload() override;
    std::string Address() const override;
    bool CameFromAFormSent() const override { return cameFromAFormSent_; }
    void TakeTheKeyboard() override;
    void Press(mirunea::RecordedKey key) override;
    void Type(const std::string& text) override;
    void AskWhereTheFocusIs(const std::string& targetKey, std::function<void(FocusAnswer)> answer) override;
    void CancelQuestions() override;
    void ShowMarks(const std::vector<mirunea::PageMark>& marks) override;
    void WatchForRecording(bool on) override;
    void WatchForPlaying(bool on) override;
    std::unique_ptr<KeyPage> NewPageOutOfSight() override;
    Clock::time_point Now() const override;
    TimerId After(std::chrono::milliseconds delay, std::function<void()> due) override;
    void CancelTimer(TimerId timer) override;

private:
    struct OutOfSight;
    WebViewKeyPage(std::unique_ptr<OutOfSight> own, WebKitWebView* sizedLike);
    void ListenToView();
    void Tell(const std::function<void(Listener&)>& what) const;

    static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer self);
    static void OnAddressChanged(WebKitWebView*, GParamSpec*, gpointer self);
    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
    static gboolean OnTimer(gpointer due);

    std::unique_ptr<OutOfSight> own_;
    WebKitWebView* view_;
    PageLoader& loader_;
    WebKitWebView* sizedLike_ = nullptr;  // out of sight: the pane's view, whose size each load takes
    std::unique_ptr<PageScriptWorld> world_;
    std::vector<Listener*> listeners_;
    std::unique_ptr<PageScriptFlag> recording_;
    std::unique_ptr<PageScriptFlag> playing_;
    bool cameFromAFormSent_ = false;
    GCancellable* questions_;
    std::set<TimerId> timers_;
};
