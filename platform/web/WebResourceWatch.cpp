#include "platform/web/WebResourceWatch.h"

#include <webkit2/webkit2.h>

#include "platform/web/WebPageTurn.h"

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
    static void Responded(WebKitWebResource* resource, GParamSpec*, gpointer data) {
        WebKitURIResponse* response = webkit_web_resource_get_response(resource);
        const char* type = response != nullptr ? webkit_uri_response_get_mime_type(response) : nullptr;
        static_cast<WebResourceWatch*>(data)->Responded(
            resource, type != nullptr && g_ascii_strcasecmp(type, "text/event-stream") == 0);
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
    for (const auto& [resource, load] : loading_) Release(resource);
}

void WebResourceWatch::Started(void* resource) {
    if (loading_.count(resource) != 0) return;
    ++changes_;
    // Whose doing it is, as far as the engine lets one tell: started by an action, by the
    // document's load, or in the page's answer to an awaited request; else the page's own.
    Load load;
    if (acting_ > 0 || DocumentLoading()) {
        load.awaited = true;
    } else if (TurnPending()) {
        load.awaited = turnDepth_ <= MaxFollowers;
        load.depth = turnDepth_;
    }
    loading_.emplace(resource, load);
    // The engine reports every end, a failed or cancelled one too, as "finished".
    g_signal_connect(resource, "finished", G_CALLBACK(Signals::Finished), this);
    g_signal_connect(resource, "notify::response", G_CALLBACK(Signals::Responded), this);
    g_object_weak_ref(G_OBJECT(resource), Signals::Gone, this);
}

void WebResourceWatch::Gone(void* resource) {
    // Freed without an end (its handlers go with it): only the map still names it.
    if (loading_.erase(resource) != 0) ++changes_;
}

void WebResourceWatch::Forget(void* resource) {
    const auto found = loading_.find(resource);
    if (found == loading_.end()) return;
    const Load load = found->second;
    loading_.erase(found);
    ++changes_;
    Release(resource);
    if (!load.awaited) return;
    for (const auto& [other, still] : loading_)
        if (still.awaited) return;
    if (DocumentLoading()) return;
    WatchTurn(load.depth + 1);
}

void WebResourceWatch::Responded(void* resource, bool stream) {
    const auto found = loading_.find(resource);
    if (found == loading_.end()) return;
    ++changes_;
    if (!found->second.awaited) return;
    // A stream (server-sent events) ends when the page closes it: its answer is each event,
    // which no command waits for.
    if (stream) found->second.awaited = false;
    // What the page does with the first bytes (a request it makes on them) is awaited.
    if (!DocumentLoading()) WatchTurn(found->second.depth + 1);
}

void WebResourceWatch::Release(void* resource) {
    g_signal_handlers_disconnect_by_data(resource, this);
    g_object_weak_unref(G_OBJECT(resource), Signals::Gone, this);
}

void WebResourceWatch::WatchTurn(int depth) {
    // A new turn replaces the one before; the answer of either comes after the page's scripts
    // that the end of its loads queued.
    turn_ = StartNextPageTurn(view_);
    ++turns_;
    ++changes_;
    turnDepth_ = depth;
    turnSince_ = std::chrono::steady_clock::now();
}

// While the document loads, what it starts is awaited anyway, and the load's end starts the
// page's next turn: a turn for each of its resources would only add to the page's work.
bool WebResourceWatch::DocumentLoading() const {
    return webkit_web_view_is_loading(view_) != FALSE && !documentAside_;
}

bool WebResourceWatch::TurnPending() const {
    return turn_ && !*turn_ && std::chrono::steady_clock::now() - turnSince_ < ReactionLimit;
}

bool WebResourceWatch::Awaiting() const {
    for (const auto& [resource, load] : loading_)
        if (load.awaited) return true;
    return TurnPending();
}

void WebResourceWatch::SetAside() {
    for (auto& [resource, load] : loading_) load.awaited = false;
    documentAside_ = webkit_web_view_is_loading(view_) != FALSE;
}

std::vector<std::string> WebResourceWatch::UnderWay() const {
    std::vector<std::string> addresses;
    WebKitWebResource* main = webkit_web_view_get_main_resource(view_);
    for (const auto& [resource, load] : loading_) {
        if (resource == main) continue;
        const char* uri = webkit_web_resource_get_uri(WEBKIT_WEB_RESOURCE(resource));
        addresses.emplace_back(uri != nullptr ? uri : "");
    }
    return addresses;
}

void WebResourceWatch::DocumentCommitted() {
    ++changes_;
    WebKitWebResource* main = webkit_web_view_get_main_resource(view_);
    for (auto it = loading_.begin(); it != loading_.end();) {
        if (it->first == main) {
            ++it;
            continue;
        }
        Release(it->first);
        it = loading_.erase(it);
    }
}

void WebResourceWatch::ProcessEnded() {
    ++changes_;
    for (const auto& [resource, load] : loading_) Release(resource);
    loading_.clear();
    turn_.reset();
    documentAside_ = false;
}

}  // namespace platform
