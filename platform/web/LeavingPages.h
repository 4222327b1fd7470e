#pragma once

#include <string>

#include "platform/core/Clock.h"

// The engine's and the toolkit's own types; only the web view's kin include their headers.
typedef struct _WebKitWebView WebKitWebView;
typedef struct _GtkWidget GtkWidget;

namespace platform {

// The pages of web views that went (their screen was left): each is unloaded (the engine runs
// its pagehide and unload handlers, as its view closes or as it leaves for an empty page) and
// watched until its process answers, before any other page loads or runs a script in that
// process, which every view shares. A page that holds the process longer than the limit (a
// pagehide handler that spins) has the process ended and is named, so the next page is not
// blamed for it. Main thread only.
class LeavingPages {
  public:
    // Takes over the view (and the off-screen window holding it) of a page at `address`:
    // its handlers are gone, the view goes once its page is unloaded.
    static void Leave(WebKitWebView* view, GtkWidget* window, const std::string& address, Duration limit);
    // The same at less cost when the engine's resident view shares the page's process: the
    // window holding the view is destroyed at once, and the process is watched through the
    // resident view until it answers.
    static void Close(GtkWidget* window, WebKitWebView* resident, const std::string& address, Duration limit);
    // A page left is still being unloaded.
    static bool Pending();
    // Runs only the engine's own events until no page left is being unloaded (each is bounded
    // by its limit).
    static void Await();
};

}  // namespace platform
