#pragma once

#include <chrono>
#include <memory>
#include <set>

namespace platform {

// Starts one turn of the page's task queue of the WebKitWebView, in the driver's script world
// (the page cannot change its timers): the flag turns true once the turn's answer is back, by
// which time the page's scripts queued before it have run and what they asked of the engine
// has been reported in order.
std::shared_ptr<bool> StartNextPageTurn(void* webView);

// What a web view's page loads by itself (fetch, XMLHttpRequest, images, frames), as the
// engine reports each resource's start and end, so that a wait for the page can include it.
// Once the last one has ended, the page's own answer to it (a script rendering what came) is
// awaited too: one turn of the page's task queue. Main thread only.
class WebResourceWatch {
  public:
    // `webView` is the WebKitWebView watched; it outlives the watch.
    explicit WebResourceWatch(void* webView);
    ~WebResourceWatch();
    WebResourceWatch(const WebResourceWatch&) = delete;
    WebResourceWatch& operator=(const WebResourceWatch&) = delete;

    // A resource is loading, or the page has yet to take the end of the last one (given up
    // after a while, as a page may be held by a dialog or a script that never ends).
    bool Awaiting() const;
    // The main frame shows a new document: the loads of the one before are ended with it,
    // whether or not the engine reports their end.
    void DocumentCommitted();
    // The page's process ended: nothing it asked for comes any more.
    void ProcessEnded();
    // The page goes on by itself (a person answered its dialog): its next turn is awaited, by
    // which time it has shown what comes next (another dialog, a changed text).
    void AwaitPageReaction();

  private:
    // The engine's callbacks, typed as the engine calls them.
    struct Signals;

    void Started(void* resource);
    void Forget(void* resource);
    void Gone(void* resource);
    void Release(void* resource);

    void* view_;
    std::set<void*> loading_;
    std::shared_ptr<bool> reaction_;
    std::chrono::steady_clock::time_point reactionSince_;
};

}  // namespace platform
