#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The engine's own type; only the web view's kin include the engine's headers.
typedef struct _WebKitWebView WebKitWebView;

namespace platform {

// What a web view's page loads by itself (fetch, XMLHttpRequest, images, frames, streams), as
// the engine reports each resource's start and end, so that a wait for the page can include
// what a person's or the client's action started, and only that. Once the last awaited one has
// ended, the page's own answer to it (a script rendering what came) is awaited too: one turn of
// the page's task queue. Main thread only.
//
// A resource is awaited when it starts while the client or a person acts on the page (a click,
// typing, a script of the client), while the document loads, or during the turn awaited after
// an answered dialog or an awaited resource's response or end (a request the page makes in
// answer to another); what follows an action so is awaited at most MaxFollowers deep, and a
// stream of server-sent events only until its response has come. Everything else is the
// page's own doing (a request chain, a timer's fetch) and is not awaited; nor is what was under
// way when a new wait began (SetAside), so a live page costs a person's command nothing.
class WebResourceWatch {
  public:
    // How many requests, each started in answer to the one before, are awaited after one that
    // an action started.
    static constexpr int MaxFollowers = 3;

    // The view watched outlives the watch.
    explicit WebResourceWatch(WebKitWebView* view);
    ~WebResourceWatch();
    WebResourceWatch(const WebResourceWatch&) = delete;
    WebResourceWatch& operator=(const WebResourceWatch&) = delete;

    // While it lives, the client or a person acts on the page: what the page starts meanwhile
    // is the action's, and awaited.
    class Acting {
      public:
        explicit Acting(WebResourceWatch& watch) : watch_(watch) { ++watch_.acting_; }
        ~Acting() { --watch_.acting_; }
        Acting(const Acting&) = delete;
        Acting& operator=(const Acting&) = delete;

      private:
        WebResourceWatch& watch_;
    };

    // An awaited resource is loading, or the page has yet to take the end of the last one
    // (given up after a while, as a page may be held by a dialog or a script that never ends).
    bool Awaiting() const;
    // A new wait for the page begins (a person's command): what is under way now is the page's
    // own, and not awaited by it.
    void SetAside();
    // The addresses of the page's requests under way, awaited or not (its main document apart).
    std::vector<std::string> UnderWay() const;
    // The main frame shows a new document: the loads of the one before are ended with it,
    // whether or not the engine reports their end.
    void DocumentCommitted();
    // The page's process ended: nothing it asked for comes any more.
    void ProcessEnded();
    // The page goes on by itself (a person answered its dialog): its next turn is watched for
    // and counts as awaited until it comes, by which time the page has shown what comes next
    // (another dialog, a changed text). Returns at once.
    void WatchNextTurn() { WatchTurn(0); }
    // The main document's load under way is the page's own (a new wait began while it ran);
    // a new load is awaited again.
    void SetDocumentAside(bool aside) { documentAside_ = aside; }
    bool DocumentAside() const { return documentAside_; }
    // Counts what the watch heard of the page's loads (a start, a response, an end, a new
    // document) and the turns it started: a read of the page before may no longer hold.
    std::uint64_t Changes() const { return changes_; }
    // Counts the turns of the page's tasks it started.
    std::uint64_t Turns() const { return turns_; }

  private:
    // The engine's callbacks, typed as the engine calls them.
    struct Signals;
    struct Load {
        bool awaited = false;
        int depth = 0;  // how many awaited requests led to it
    };

    void Started(void* resource);
    void Forget(void* resource);
    void Responded(void* resource, bool stream);
    void Gone(void* resource);
    void Release(void* resource);
    void WatchTurn(int depth);
    bool TurnPending() const;
    bool DocumentLoading() const;

    WebKitWebView* view_;
    std::map<void*, Load> loading_;
    int acting_ = 0;
    bool documentAside_ = false;
    std::shared_ptr<bool> turn_;
    int turnDepth_ = 0;
    std::chrono::steady_clock::time_point turnSince_;
    std::uint64_t changes_ = 0;
    std::uint64_t turns_ = 0;
};

}  // namespace platform
