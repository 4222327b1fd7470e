#pragma once

#include <functional>
#include <memory>

// The engine's own type; only the web view's kin include the engine's headers.
typedef struct _WebKitWebView WebKitWebView;

namespace platform {

// The driver's scripts run in a script world of their own: the page's scripts cannot change
// the functions they call (JSON.stringify, setTimeout ...), though both see the same document.
inline constexpr const char* DriverWorld = "hr-driver";

// Starts one turn of the page's task queue, in a script world of the driver's (the page cannot
// change its timers there): the flag turns true once the turn's answer is back, by which time
// the page's scripts queued before it have run and what they asked of the engine has been
// reported in order. It also turns true when the page cannot answer at all (its process is
// gone). The web view's waits, its resource watch and its probe of an unanswering process
// all go through it.
// `answered`, if given, runs as the flag turns true.
std::shared_ptr<bool> StartNextPageTurn(WebKitWebView* view, std::function<void()> answered = {});

}  // namespace platform
