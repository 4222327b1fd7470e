#include "platform/web/LeavingPages.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Console.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebPageProcess.h"

namespace platform {

namespace {

struct LeftPage {
    WebKitWebView* view = nullptr;
    GtkWidget* window = nullptr;
    std::string address;
    guint timer = 0;
    Duration limit{};
};

// Process-wide, as the web process is; reachable until the program ends.
std::vector<std::unique_ptr<LeftPage>>& LeftPages() {
    static std::vector<std::unique_ptr<LeftPage>> pages;
    return pages;
}

// The page is unloaded, or its process is gone: the view goes.
void LetGo(LeftPage* page) {
    if (page->timer != 0) g_source_remove(page->timer);
    page->timer = 0;
    g_signal_handlers_disconnect_by_data(page->view, page);
    GtkWidget* window = page->window;
    auto& pages = LeftPages();
    pages.erase(std::remove_if(pages.begin(), pages.end(), [&](const auto& p) { return p.get() == page; }),
                pages.end());
    // Not inside the view's own signal: the next pass of the engine's events destroys it.
    g_idle_add(
        [](gpointer widget) -> gboolean {
            gtk_widget_destroy(GTK_WIDGET(widget));
            return G_SOURCE_REMOVE;
        },
        window);
}

void Unloaded(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    if (event == WEBKIT_LOAD_COMMITTED || event == WEBKIT_LOAD_FINISHED) LetGo(static_cast<LeftPage*>(data));
}

gboolean UnloadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer data) {
    LetGo(static_cast<LeftPage*>(data));
    return TRUE;
}

void ProcessGone(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
    LetGo(static_cast<LeftPage*>(data));
}

// A page being left asks nothing of anyone; its leave confirmation is answered yes.
gboolean AnswerAtOnce(WebKitWebView*, WebKitScriptDialog* dialog, gpointer) {
    if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM)
        webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
    return TRUE;
}

gboolean StillHeld(gpointer data) {
    auto* page = static_cast<LeftPage*>(data);
    page->timer = 0;
    Console::WriteLine("The page's process stopped answering and was ended: " + page->address);
    WebKitWebView* view = page->view;
    WebPageProcess::Shared().End(view, "The page's process stopped answering and was ended",
                                 [view] { webkit_web_view_terminate_web_process(view); });
    // The end is reported in a later pass of the engine's events, or was already.
    if (std::any_of(LeftPages().begin(), LeftPages().end(), [&](const auto& p) { return p.get() == page; }))
        LetGo(page);
    return G_SOURCE_REMOVE;
}

}  // namespace

void LeavingPages::Leave(WebKitWebView* view, GtkWidget* window, const std::string& address, Duration limit) {
    auto page = std::make_unique<LeftPage>();
    page->view = view;
    page->window = window;
    page->address = address;
    page->limit = limit;
    LeftPage* left = page.get();
    LeftPages().push_back(std::move(page));
    g_signal_connect(view, "load-changed", G_CALLBACK(Unloaded), left);
    g_signal_connect(view, "load-failed", G_CALLBACK(UnloadFailed), left);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(ProcessGone), left);
    g_signal_connect(view, "script-dialog", G_CALLBACK(AnswerAtOnce), left);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(limit).count();
    left->timer = g_timeout_add(static_cast<guint>(std::max<long long>(ms, 0)), StillHeld, left);
    // Leaving for an empty page runs the page's pagehide and unload handlers; the empty page
    // commits once they have returned.
    webkit_web_view_load_uri(view, "about:blank");
}

bool LeavingPages::Pending() {
    return !LeftPages().empty();
}

void LeavingPages::Await() {
    if (LeftPages().empty()) return;
    Duration longest{};
    for (const auto& page : LeftPages()) longest = std::max(longest, page->limit);
    // Each page's own timer lets it go at its limit; the margin only guards the wait itself.
    WebEngine::PumpUntil([] { return LeftPages().empty(); }, longest + std::chrono::seconds(1));
}

}  // namespace platform
