#pragma once

#include <chrono>
#include <memory>
#include <set>

// The engine's own type; only the web view's kin include the engine's headers.
typedef struct _WebKitWebView WebKitWebView;

namespace platform {

// What a web view's page loads by itself (fetch, XMLHttpRequest, images, frames), as the
// engine reports each resource's start and end, so that a wait for the page can include it.
// Once the last one has ended, the page's own answer to it (a script rendering what came) is
// awaited too: one turn of the page's task queue. Main thread only.
class WebResourceWatch {
  public:
    // The view watched outlives the watch.
    explicit WebResourceWatch(WebKitWebView* view);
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
    // The page goes on by itself (a person answered its dialog): its next turn is watched for
    // and counts as awaited until it comes, by which time the page has shown what comes next
    // (another dialog, a changed text). Returns at once.
    void WatchNextTurn();

  private:
    // The engine's callbacks, typed as the engine calls them.
    struct Signals;

    void Started(void* resource);
    void Forget(void* resource);
    void Gone(void* resource);
    void Release(void* resource);

    WebKitWebView* view_;
    std::set<void*> loading_;
    std::shared_ptr<bool> reaction_;
    std::chrono::steady_clock::time_point reactionSince_;
};

}  // namespace platform
