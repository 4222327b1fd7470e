#include "platform/web/WebPageTurn.h"

#include <webkit2/webkit2.h>

namespace platform {

namespace {

constexpr const char* NextTask = "await new Promise(function (r) { setTimeout(r, 0); });";

struct Turn {
    std::shared_ptr<bool> done;
    std::function<void()> answered;
};

void TurnAnswered(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Turn> turn(static_cast<Turn*>(data));
    GError* error = nullptr;
    JSCValue* value =
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (value != nullptr) g_object_unref(value);
    if (error != nullptr) g_error_free(error);
    *turn->done = true;
    if (turn->answered) turn->answered();
}

}  // namespace

std::shared_ptr<bool> StartNextPageTurn(WebKitWebView* view, std::function<void()> answered) {
    auto done = std::make_shared<bool>(false);
    // Run in the driver's world: a page that replaced its setTimeout or Promise would leave a
    // turn in its own world unanswered.
    webkit_web_view_call_async_javascript_function(view, NextTask, -1, nullptr, DriverWorld, nullptr, nullptr,
                                                   TurnAnswered, new Turn{done, std::move(answered)});
    return done;
}

}  // namespace platform
