#pragma once

#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <string>

// Loads addresses into a web view so that the page shown can never hold a load back. A page that keeps
// its web process busy (an endless script, a synchronous request that never ends) would let the load
// wait behind it for ever; so before each load the process is asked for a trivial answer, and when none
// comes within a short time the process is ended and the load goes to a fresh one. The page was about
// to be left anyway, so nothing the user wanted is lost.
//
// A page whose script waits for the user in a confirm or prompt does not answer either, but it is not
// hung: when the time is up with such a question waiting, the question is answered キャンセル, as leaving
// the page answers it, and the page gets the time once more. A script that asks again at once is as good
// as hung and is ended after that.
class PageLoader {
public:
    // cancelWaitingQuestion answers a question the page's script waits on with キャンセル and tells
    // whether there was one.
    PageLoader(WebKitWebView* view, std::function<bool()> cancelWaitingQuestion);
    ~PageLoader();
    PageLoader(const PageLoader&) = delete;
    PageLoader& operator=(const PageLoader&) = delete;

    // Returns at once; the load starts when the web process has answered or has been ended. An address
    // given while an earlier one still waits replaces it, as a second load would cancel the first.
    void Load(const std::string& address);

    // How long a web process may take to answer before it counts as hung.
    static constexpr std::chrono::milliseconds answerTimeout{300};

private:
    static void OnAnswer(GObject* view, GAsyncResult* result, gpointer self);
    static gboolean OnNoAnswer(gpointer self);
    void LoadWaitingAddress();

    WebKitWebView* view_;
    std::function<bool()> cancelWaitingQuestion_;
    bool questionCancelled_ = false;  // during the check under way
    std::string waitingAddress_;
    GCancellable* pendingCheck_ = nullptr;
    guint answerDeadline_ = 0;
};
