#include "platform/ui/WebResourceWatch.h"

#include <webkit2/webkit2.h>

#include "platform/ui/WebPageTurn.h"

namespace platform {

namespace {

// How long the page's answer to its last load is awaited at most.
constexpr auto ReactionLimit = std::chrono::seconds(2);

}  // namespace

struct WebResourceWatch::Signals {
    static void LoadStarted(WebKitWebView*, WebKitWebResource* resource, WebKitURIRequest*, gpointer data) {
        static_cast<WebResourceWatch*>(data)->Started(resource);
    }
    static void Finished(WebKitWebResource* resource, gpointer data) {
        static_cast<WebResourceWatch*>(data)->Forget(resource);
    }
    static void Gone(gpointer data, GObject* resource) {
        static_cast<WebResourceWatch*>(data)->Gone(resource);
    }
};

WebResourceWatch::WebResourceWatch(WebKitWebView* view) : view_(view) {
    g_signal_connect(view_, "resource-load-started", G_CALLBACK(Signals::LoadStarted), this);
}

WebResourceWatch::~WebResourceWatch() {
    g_signal_handlers_disconnect_by_data(view_, this);
    for (void* resource : loading_) Release(resource);
}

void WebResourceWatch::Started(void* resource) {
    if (!loading_.insert(resource).second) return;
    // The engine reports every end, a failed or cancelled one too, as "finished".
    g_signal_connect(resource, "finished", G_CALLBACK(Signals::Finished), this);
    g_object_weak_ref(G_OBJECT(resource), Signals::Gone, this);
}

void WebResourceWatch::Gone(void* resource) {
    // Freed without an end (its handlers go with it): only the set still names it.
    loading_.erase(resource);
}

void WebResourceWatch::Forget(void* resource) {
    if (loading_.erase(resource) == 0) return;
    Release(resource);
    if (loading_.empty()) WatchNextTurn();
}

void WebResourceWatch::Release(void* resource) {
    g_signal_handlers_disconnect_by_data(resource, this);
    g_object_weak_unref(G_OBJECT(resource), Signals::Gone, this);
}

void WebResourceWatch::WatchNextTurn() {
    // A new turn replaces the one before; the answer of either comes after the page's scripts
    // that the end of its loads queued.
    reaction_ = StartNextPageTurn(view_);
    reactionSince_ = std::chrono::steady_clock::now();
}

bool WebResourceWatch::Awaiting() const {
    if (!loading_.empty()) return true;
    return reaction_ && !*reaction_ && std::chrono::steady_clock::now() - reactionSince_ < ReactionLimit;
}

void WebResourceWatch::DocumentCommitted() {
    WebKitWebResource* main = webkit_web_view_get_main_resource(view_);
    for (auto it = loading_.begin(); it != loading_.end();) {
        if (*it == main) {
            ++it;
            continue;
        }
        Release(*it);
        it = loading_.erase(it);
    }
}

void WebResourceWatch::ProcessEnded() {
    for (void* resource : loading_) Release(resource);
    loading_.clear();
    reaction_.reset();
}

}  // namespace platform
