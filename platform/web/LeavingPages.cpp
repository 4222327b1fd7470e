#include "platform/web/LeavingPages.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Console.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebPageProcess.h"
#include "platform/web/WebPageTurn.h"

namespace platform {

namespace {

struct LeftPage {
    // The view unloading its page, or (its view closed) the resident view the process is
    // watched through.
    WebKitWebView* view = nullptr;
    // The window of a view unloading its page; none once the view is closed.
    GtkWidget* window = nullptr;
    std::string address;
    // The process's answer to the resident view's turn sent after the close.
    std::shared_ptr<bool> answered;
    // The engine's first answer can overtake the close (the page's pagehide handlers then run
    // after it): the page counts as left at the answer to a turn sent once the first came.
    int turnsLeft = 2;
    std::uint64_t serial = 0;
    guint timer = 0;
    Duration limit{};
};

// Process-wide, as the web process is; reachable until the program ends, never destroyed: an
// environment that ends at the program's exit still hears out its pages through it.
std::vector<std::unique_ptr<LeftPage>>& LeftPages() {
    static auto* pages = new std::vector<std::unique_ptr<LeftPage>>;
    return *pages;
}

// The page is unloaded, or its process is gone: the view goes.
void LetGo(LeftPage* page) {
    if (page->timer != 0) g_source_remove(page->timer);
    page->timer = 0;
    GtkWidget* window = page->window;
    if (window != nullptr) g_signal_handlers_disconnect_by_data(page->view, page);
    auto& pages = LeftPages();
    pages.erase(std::remove_if(pages.begin(), pages.end(), [&](const auto& p) { return p.get() == page; }),
                pages.end());
    if (window == nullptr) return;
    // Not inside the view's own signal: the next pass of the engine's events destroys it.
    g_idle_add(
        [](gpointer widget) -> gboolean {
            gtk_widget_destroy(GTK_WIDGET(widget));
            return G_SOURCE_REMOVE;
        },
        window);
}

std::shared_ptr<bool> StartTurn(LeftPage& page);

// A closed page counts as left once the process answered its last turn; a first answer sends
// the next turn. True when the page is left.
bool TurnsAnswered(LeftPage& page) {
    if (!page.answered || !*page.answered) return false;
    if (--page.turnsLeft == 0) return true;
    page.answered = StartTurn(page);
    return false;
}

// The page's turn, whose answer lets the page go at once (or sends its next turn).
std::shared_ptr<bool> StartTurn(LeftPage& page) {
    return StartNextPageTurn(page.view, [serial = page.serial] {
        auto& pages = LeftPages();
        const auto found = std::find_if(pages.begin(), pages.end(),
                                        [&](const auto& left) { return left->serial == serial; });
        if (found != pages.end() && TurnsAnswered(**found)) LetGo(found->get());
    });
}

// Lets go of the closed pages whose process has answered since.
void LetGoAnswered() {
    std::vector<LeftPage*> answered;
    for (const auto& page : LeftPages())
        if (TurnsAnswered(*page)) answered.push_back(page.get());
    for (auto* page : answered) LetGo(page);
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

void Watch(LeftPage* page);

gboolean StillHeld(gpointer data) {
    auto* page = static_cast<LeftPage*>(data);
    page->timer = 0;
    if (page->answered && *page->answered) {
        if (TurnsAnswered(*page)) {
            LetGo(page);
        } else {
            // The next turn has a limit of its own.
            Watch(page);
        }
        return G_SOURCE_REMOVE;
    }
    Console::WriteLine("The page's process stopped answering and was ended: " + page->address);
    // A closed page's view is gone: the resident view is blamed, which no screen shows.
    WebKitWebView* view = page->view;
    WebPageProcess::Shared().End(view, "The page's process stopped answering and was ended",
                                 [view] { webkit_web_view_terminate_web_process(view); });
    // The end is reported in a later pass of the engine's events, or was already.
    if (std::any_of(LeftPages().begin(), LeftPages().end(), [&](const auto& p) { return p.get() == page; }))
        LetGo(page);
    return G_SOURCE_REMOVE;
}

void Watch(LeftPage* page) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(page->limit).count();
    page->timer = g_timeout_add(static_cast<guint>(std::max<long long>(ms, 0)), StillHeld, page);
}

LeftPage* Add(std::unique_ptr<LeftPage> page) {
    LeftPage* left = page.get();
    LeftPages().push_back(std::move(page));
    Watch(left);
    return left;
}

}  // namespace

void LeavingPages::Leave(WebKitWebView* view, GtkWidget* window, const std::string& address, Duration limit) {
    auto page = std::make_unique<LeftPage>();
    page->view = view;
    page->window = window;
    page->address = address;
    page->limit = limit;
    LeftPage* left = Add(std::move(page));
    g_signal_connect(view, "load-changed", G_CALLBACK(Unloaded), left);
    g_signal_connect(view, "load-failed", G_CALLBACK(UnloadFailed), left);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(ProcessGone), left);
    g_signal_connect(view, "script-dialog", G_CALLBACK(AnswerAtOnce), left);
    // Leaving for an empty page runs the page's pagehide and unload handlers; the empty page
    // commits once they have returned.
    webkit_web_view_load_uri(view, "about:blank");
}

void LeavingPages::Close(GtkWidget* window, WebKitWebView* resident, const std::string& address,
                         Duration limit) {
    auto page = std::make_unique<LeftPage>();
    page->view = resident;
    page->address = address;
    page->limit = limit;
    // Closing the view runs its page's pagehide and unload handlers in the shared process; the
    // resident view's second turn there comes once they have returned (see turnsLeft).
    gtk_widget_destroy(window);
    static std::uint64_t serials = 0;
    page->serial = ++serials;
    page->answered = StartTurn(*page);
    Add(std::move(page));
}

bool LeavingPages::Pending() {
    LetGoAnswered();
    return !LeftPages().empty();
}

void LeavingPages::Await() {
    if (!Pending()) return;
    Duration longest{};
    for (const auto& page : LeftPages()) longest = std::max(longest, page->limit);
    // Each page's own timer lets it go at its limit (a closed page's second turn may take one
    // more); the margin only guards the wait itself.
    WebEngine::PumpUntil([] { return !Pending(); }, 2 * longest + std::chrono::seconds(1));
}

}  // namespace platform
