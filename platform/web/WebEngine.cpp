#include "platform/web/WebEngine.h"

#include <glib.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/core/Console.h"
#include "platform/core/Environment.h"
#include "platform/core/RunLoop.h"
#include "platform/web/LeavingPages.h"
#include "platform/web/PageConsole.h"
#include "platform/web/RuntimeFolder.h"
#include "platform/web/ToolkitLog.h"
#include "platform/web/WebMemoryWatch.h"
#include "platform/web/XvfbDisplay.h"

namespace platform {

namespace {

// Lives until the process ends; its display outlives every GTK object.
struct EngineProcess {
    std::unique_ptr<XvfbDisplay> display;
    WebKitWebContext* context = nullptr;
    // Shown nowhere and never destroyed: the web views relate to it, so its web process
    // serves them all, even while no screen holds a page.
    WebKitWebView* resident = nullptr;
    bool residentEnded = false;
    bool displayOpen = false;
    std::string failure;
};

EngineProcess& Process() {
    static EngineProcess process;
    return process;
}

int pumpDepth = 0;

guint Milliseconds(Duration span) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(span).count();
    return static_cast<guint>(std::clamp<long long>(ms, 0, 3600 * 1000));
}

// One pass of the default context, blocking at most until the deadline.
void IterateUntil(TimePoint realDeadline) {
    GSource* timeout = g_timeout_source_new(Milliseconds(realDeadline - std::chrono::system_clock::now()));
    g_source_set_callback(
        timeout, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr, nullptr);
    g_source_attach(timeout, nullptr);
    g_main_context_iteration(nullptr, TRUE);
    g_source_destroy(timeout);
    g_source_unref(timeout);
}

class GlibSource : public RunLoopSource {
  public:
    bool Dispatch() override { return g_main_context_iteration(nullptr, FALSE) != FALSE; }
    void Wait(TimePoint realDeadline) override { IterateUntil(realDeadline); }
    void Wake() override { g_main_context_wakeup(nullptr); }
};

gboolean RefuseDestination(WebKitDownload* download, gchar*, gpointer) {
    webkit_download_cancel(download);
    return TRUE;
}

// The phone's web view saves nothing: whatever starts a download (a link's download
// attribute, a response the view let through), it is cancelled before a file is chosen.
void RefuseDownload(WebKitWebContext*, WebKitDownload* download, gpointer) {
    WebKitURIRequest* request = webkit_download_get_request(download);
    const char* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
    PageConsole::WriteLine(webkit_download_get_web_view(download), "download",
                           std::string("The web view refused a download: ") + (uri != nullptr ? uri : ""));
    g_signal_connect(download, "decide-destination", G_CALLBACK(RefuseDestination), nullptr);
    webkit_download_cancel(download);
}

// The engine parents a hidden text view of its own to each view (it translates key bindings).
// As the view goes, the engine drops its own reference to it but never unparents it, so the
// parent's reference kept it for good: about 20 KB a screen. Each such widget is noted when the
// view is made and unparented as the view is destroyed, if the engine has not already let go.
// Sized once: a GWeakRef must stay where it was set up.
using InternalWidgets = std::vector<GWeakRef>;

void FreeInternalWidgets(gpointer data, GClosure*) {
    auto* widgets = static_cast<InternalWidgets*>(data);
    for (GWeakRef& widget : *widgets) g_weak_ref_clear(&widget);
    delete widgets;
}

void ReleaseInternalWidgets(GtkWidget* view, gpointer data) {
    for (GWeakRef& weak : *static_cast<InternalWidgets*>(data)) {
        auto* widget = static_cast<GtkWidget*>(g_weak_ref_get(&weak));
        if (widget == nullptr) continue;
        if (gtk_widget_get_parent(widget) == view) gtk_widget_unparent(widget);
        g_object_unref(widget);
    }
}

void WatchInternalWidgets(GtkWidget* view) {
    std::vector<GtkWidget*> found;
    gtk_container_forall(
        GTK_CONTAINER(view),
        [](GtkWidget* child, gpointer list) {
            if (GTK_IS_TEXT_VIEW(child)) static_cast<std::vector<GtkWidget*>*>(list)->push_back(child);
        },
        &found);
    if (found.empty()) return;
    auto* widgets = new InternalWidgets(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) g_weak_ref_init(&(*widgets)[i], found[i]);
    g_signal_connect_data(view, "destroy", G_CALLBACK(ReleaseInternalWidgets), widgets, FreeInternalWidgets,
                          GConnectFlags{});
}

// The engine keeps the web processes' memory down towards the limit (WebMemoryWatch ends one
// over it, as the engine's own check, on the page's thread, may come too late).
constexpr guint WebProcessMemoryLimitMb = WebMemoryWatch::DefaultLimitBytes >> 20;
constexpr guint NetworkProcessMemoryLimitMb = WebMemoryWatch::DefaultHelperLimitBytes >> 20;

// Nothing is kept on disk: cookies and caches live as long as the process.
WebKitWebContext* NewContext() {
    WebKitMemoryPressureSettings* memory = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(memory, WebProcessMemoryLimitMb);
    webkit_memory_pressure_settings_set_kill_threshold(memory, 1.0);
    webkit_memory_pressure_settings_set_poll_interval(memory, 1.0);
    // The network process checks itself only when told to, before it starts: it holds what the
    // pages keep (blobs, caches, databases), so it has a limit too (WebMemoryWatch's).
    WebKitMemoryPressureSettings* network = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(network, NetworkProcessMemoryLimitMb);
    webkit_memory_pressure_settings_set_kill_threshold(network, 1.0);
    webkit_memory_pressure_settings_set_poll_interval(network, 1.0);
    webkit_website_data_manager_set_memory_pressure_settings(network);
    webkit_memory_pressure_settings_free(network);
    WebKitWebsiteDataManager* data = nullptr;
    {
#if defined(__SANITIZE_THREAD__)
        // The script heap of this process (the scripts' results) collects on a thread of its own,
        // which stops the main thread with a signal to read its stack; the thread sanitizer can
        // hold that signal back for ever from a main thread parked inside the heap. So under the
        // sanitizer this process's heap never collects: the engine reads the setting as it starts
        // here. Of its processes only the network process, started here too, inherits it; it
        // runs no page's scripts.
        const bool unset = std::getenv("JSC_useGC") == nullptr && setenv("JSC_useGC", "false", 1) == 0;
        struct Unset {
            bool set;
            ~Unset() {
                if (set) unsetenv("JSC_useGC");
            }
        } setting{unset};
#endif
        data = webkit_website_data_manager_new_ephemeral();
    }
    auto* context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data,
                                                    "memory-pressure-settings", memory, nullptr));
    g_object_unref(data);
    webkit_memory_pressure_settings_free(memory);
    return context;
}

// Related views share their settings with the resident view and its web process, which
// starts with its first load.
void StartResidentView(EngineProcess& process) {
    process.resident = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(process.context));
    g_object_ref_sink(process.resident);
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(process.resident),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    g_signal_connect(process.resident, "web-process-terminated",
                     G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer) {
                         Process().residentEnded = true;
                     }),
                     nullptr);
    webkit_web_view_load_uri(process.resident, "about:blank");
}

void UsePrivateDisplay(EngineProcess& process) {
    process.display = XvfbDisplay::Start();
    // The engine's helper processes inherit these.
    setenv("DISPLAY", process.display->Name().c_str(), 1);
    setenv("XAUTHORITY", process.display->AuthorityFile().c_str(), 1);
    setenv("GDK_BACKEND", "x11", 1);
}

// GTK on the display in DISPLAY when it opens, else on a private one. A display that was given
// but cannot be opened is said once on the console: the pages then run unseen.
void OpenProcessDisplay() {
    auto& process = Process();
    if (process.displayOpen) return;
    if (!process.failure.empty()) throw std::runtime_error(process.failure);
    try {
        // What GTK and the engine say in this process goes out as console lines, from GTK's
        // first words on.
        RouteToolkitLog();
        // No accessibility bus: nothing here reads the screen through it.
        setenv("NO_AT_BRIDGE", "1", 0);
        // Nothing goes to the user's folders: the toolkit's settings live in memory (dconf would
        // write its database in the cache folder), and the GL library keeps no shader cache.
        setenv("GSETTINGS_BACKEND", "memory", 1);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        // GTK would switch the whole process to the user's locale (decimal commas in number
        // formatting, locale case rules); the program keeps the "C" locale it started with.
        gtk_disable_setlocale();
        const char* given = std::getenv("DISPLAY");
        const std::string name = given != nullptr ? given : "";
        if (!name.empty() && gtk_init_check(nullptr, nullptr)) {
            process.displayOpen = true;
            return;
        }
        if (!name.empty())
            Console::WriteLine("The display " + name +
                               " cannot be opened: the web view uses a private display.");
        UsePrivateDisplay(process);
        // GTK's first try opened nothing, so this one opens the display named now.
        if (!gtk_init_check(nullptr, nullptr))
            throw std::runtime_error("the web view cannot open the X display " + process.display->Name());
        process.displayOpen = true;
    } catch (const std::exception& error) {
        process.failure = error.what();
        process.display.reset();
        throw;
    }
}

void StartProcessEngine() {
    auto& process = Process();
    if (process.context != nullptr) return;
    if (!process.failure.empty()) throw std::runtime_error(process.failure);
    try {
        OpenProcessDisplay();
        process.context = NewContext();
        webkit_web_context_set_cache_model(process.context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
        g_signal_connect(process.context, "download-started", G_CALLBACK(RefuseDownload), nullptr);
        StartResidentView(process);
        WebMemoryWatch::Start();
    } catch (const std::exception& error) {
        process.failure = error.what();
        process.display.reset();
        throw;
    }
}

}  // namespace

WebEngine::WebEngine(Environment& env) : env_(env) {
    if (!env.MainLoop().IsMainThread()) throw std::logic_error("the web engine starts on the main thread");
    // Before GTK's first try, whichever display it opens; made before the engine's process state,
    // it goes after it at the end.
    RuntimeFolder::Ensure();
    StartProcessEngine();
    env_.MainLoop().SetSource(std::make_shared<GlibSource>());
}

void WebEngine::OpenDisplay() {
    RuntimeFolder::Ensure();
    OpenProcessDisplay();
}

WebEngine::~WebEngine() {
    // Pages left are heard out while the engine's answers are still read: their watch would
    // otherwise run on unheard, and end a sound process as soon as anyone listens again.
    LeavingPages::Await();
    env_.MainLoop().SetSource(nullptr);
}

void* WebEngine::NativeContext() const {
    return Process().context;
}

void* WebEngine::NewRelatedView() {
    auto* view = webkit_web_view_new_with_related_view(Process().resident);
    WatchInternalWidgets(GTK_WIDGET(view));
    return view;
}

void* WebEngine::ResidentView() const {
    return Process().residentEnded ? nullptr : Process().resident;
}

bool WebEngine::PumpUntil(const std::function<bool()>& done, Duration limit) {
    const TimePoint deadline = std::chrono::system_clock::now() + limit;
    ++pumpDepth;
    struct Leave {
        ~Leave() { --pumpDepth; }
    } leave;
    while (!done()) {
        if (std::chrono::system_clock::now() >= deadline) return false;
        IterateUntil(deadline);
    }
    return true;
}

bool WebEngine::Pumping() {
    return pumpDepth > 0;
}

}  // namespace platform
