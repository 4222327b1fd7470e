#include "platform/ui/UIWebView.h"

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Console.h"
#include "platform/core/Environment.h"
#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIPageReads.h"
#include "platform/ui/UIWebPageElement.h"
#include "platform/web/LeavingPages.h"
#include "platform/web/PageConsole.h"
#include "platform/web/UIWebViewPageScript.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebHeldRead.h"
#include "platform/web/WebPageDialogs.h"
#include "platform/web/WebPagePrintout.h"
#include "platform/web/WebPageProcess.h"
#include "platform/web/WebPageTurn.h"
#include "platform/web/WebResourceWatch.h"

namespace platform {

namespace {

// At most this many origins of a page's frames are kept; a page past it has foreign ones.
constexpr std::size_t MaxFrameOrigins = 64;
// How long the driver waits for a page to take its next task after a click (about a
// millisecond when the engine is well).
constexpr auto PageReactionLimit = std::chrono::seconds(2);
// At most this many of the page's requests under way are listed by address.
constexpr std::size_t MaxListedLoads = 5;
// How long a load let go may take to report its start.
constexpr auto StartLimit = std::chrono::seconds(3);

// Both addresses show one document: they differ at most in the fragment.
bool SameDocument(const std::string& shown, const std::string& next) {
    const auto base = [](const std::string& address) { return address.substr(0, address.find('#')); };
    return !shown.empty() && next.find('#') != std::string::npos && base(shown) == base(next);
}

UIWebViewNavigationType NavigationType(WebKitNavigationType type) {
    switch (type) {
        case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED:
            return UIWebViewNavigationType::LinkClicked;
        case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED:
            return UIWebViewNavigationType::FormSubmitted;
        case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
            return UIWebViewNavigationType::BackForward;
        case WEBKIT_NAVIGATION_TYPE_RELOAD:
            return UIWebViewNavigationType::Reload;
        case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED:
            return UIWebViewNavigationType::FormResubmitted;
        default:
            return UIWebViewNavigationType::Other;
    }
}

template <typename T>
std::shared_ptr<T> Retained(T* object) {
    g_object_ref(object);
    return std::shared_ptr<T>(object, [](T* o) { g_object_unref(o); });
}

std::string Text(const char* text) {
    return text != nullptr ? text : "";
}

// The origin ("scheme://host[:port]") the engine gives an address; a blob: address has its
// maker's, named inside it; one without (data:, about:srcdoc ...) is its scheme and a colon,
// which is no origin of a site.
std::string EngineOrigin(const char* address) {
    const std::string text = Text(address);
    if (text.rfind("blob:", 0) == 0 && text.size() > 5) return EngineOrigin(text.c_str() + 5);
    WebKitSecurityOrigin* origin = address != nullptr ? webkit_security_origin_new_for_uri(address) : nullptr;
    char* spelled = origin != nullptr ? webkit_security_origin_to_string(origin) : nullptr;
    std::string result = Text(spelled);
    g_free(spelled);
    if (origin != nullptr) webkit_security_origin_unref(origin);
    if (result.empty() || result == "null") result = text.substr(0, text.find(':')) + ":";
    return result;
}

// The host of a document's address (empty for one without a host).
std::string DocumentHost(const std::string& document) {
    if (document.rfind("blob:", 0) == 0) return DocumentHost(document.substr(5));
    WebKitSecurityOrigin* origin =
        document.empty() ? nullptr : webkit_security_origin_new_for_uri(document.c_str());
    std::string host = origin != nullptr ? Text(webkit_security_origin_get_host(origin)) : std::string();
    if (origin != nullptr) webkit_security_origin_unref(origin);
    return host;
}

// Whether an origin names a site (no bare "data:" or "blob://").
bool NamesSite(const std::string& origin) {
    const auto scheme = origin.find("://");
    return scheme != std::string::npos && scheme + 3 < origin.size();
}

// Shown for a document whose maker is not known: reads as no site, least of all the company's.
const char* const UnknownSite = "(unknown site)";

bool IsAttachment(WebKitURIResponse* response) {
    SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
    if (headers == nullptr) return false;
    char* disposition = nullptr;
    if (!soup_message_headers_get_content_disposition(headers, &disposition, nullptr)) return false;
    const bool attachment = disposition != nullptr && g_ascii_strcasecmp(disposition, "attachment") == 0;
    g_free(disposition);
    return attachment;
}

std::string Dumped(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string DriverCall(const nlohmann::json& command) {
    return std::string(PageDriverScript) + "(" + Dumped(command) + ")";
}

nlohmann::json ReadCommand() {
    return {{"op", "read"}, {"lines", WebPagePrintout::MaxLines}, {"items", WebPagePrintout::MaxItems}};
}

// The body of an async function that lets the page take its next task and then, when asked,
// reads the page. Its timer is set first thing, so it comes right after the task the page is in.
std::string TurnCall(bool read) {
    return "var turn = new Promise(function (r) { setTimeout(r, 0); });\nawait turn;\nreturn " +
           (read ? DriverCall(ReadCommand()) : std::string("''")) + ";";
}

struct Evaluation {
    bool done = false;
    std::string text;
};

void Finish(gpointer data, JSCValue* value, GError* error) {
    std::unique_ptr<std::shared_ptr<Evaluation>> evaluation(static_cast<std::shared_ptr<Evaluation>*>(data));
    if (value != nullptr) {
        if (!jsc_value_is_undefined(value) && !jsc_value_is_null(value)) {
            char* text = jsc_value_to_string(value);
            if (text != nullptr) (*evaluation)->text = text;
            g_free(text);
        }
        g_object_unref(value);
    }
    if (error != nullptr) g_error_free(error);
    (*evaluation)->done = true;
}

void EvaluationFinished(GObject* source, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    Finish(data, value, error);
}

void FunctionFinished(GObject* source, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    JSCValue* value =
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
    Finish(data, value, error);
}

}  // namespace

struct UIWebView::Impl : WebPageProcess::Member {
    UIWebView* owner = nullptr;
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    CGSize appliedSize{-1, -1};
    // The current load already failed (an HTTP error status): its finish is no success.
    bool loadFailed = false;
    // The main frame's committed document and the origins of the documents its frames
    // loaded, noted when the engine tells, so a decision sees the page that asked.
    std::string document;
    std::set<std::string> frameOrigins;
    // The address the main frame's latest load started with.
    std::string started;
    // The origin of the site the view is there for: its pages' dialogs are titled with their
    // host alone.
    std::string homeOrigin;
    // The site of the last document that had one: the maker of a document without its own.
    std::string lastSite;
    // An evaluation ran out of time in this step of the main loop.
    bool evaluationsStalled = false;
    // The page's alert, confirm and prompt (its scripts wait for the answer).
    std::shared_ptr<WebPageDialogs> dialogs = std::make_shared<WebPageDialogs>();
    // Counts the person's and the client's turns on the view (see UIWebView::Turn).
    std::uint64_t turn = 0;
    // What the engine has yet to report: navigations waiting for their decision, and a load
    // asked for whose start (or failure) has not come yet.
    int undecided = 0;
    bool startAwaited = false;
    std::chrono::steady_clock::time_point startAwaitedSince;
    // What the page loads by itself.
    std::unique_ptr<WebResourceWatch> resources;

    // The view as its page's process sees it.
    WebKitWebView* EngineView() const override { return view; }
    std::string ShownPage() const override {
        return !document.empty() ? document : Text(webkit_web_view_get_uri(view));
    }
    bool OnScreen() const override { return owner->Window() != nullptr; }
    bool DialogOpen() const override { return dialogs->Open(); }
    int DialogsHeld() const override { return dialogs->Held(); }

    // A person or the client acted on the view: the page's run of dialogs ends with the turn.
    void NewTurn() {
        ++turn;
        dialogs->NewRun();
    }

    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
            return self->DecideResponse(WEBKIT_RESPONSE_POLICY_DECISION(decision));
        auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        const auto navigationType = NavigationType(webkit_navigation_action_get_navigation_type(action));
        const bool newWindow = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
        // Who asks is noted now: by the time the step runs the page may have moved on.
        NavigationSource source{self->document, self->frameOrigins,
                                webkit_navigation_action_is_redirect(action) != FALSE};
        auto held = Retained(decision);
        std::string address = Text(uri);
        ++self->undecided;
        // The decision is answered later, in a step of the main loop.
        self->owner->Deliver([held, address, navigationType, newWindow, source](UIWebView& webView) {
            webView.impl_->Decide(held.get(), address, navigationType, newWindow, source);
        });
        return TRUE;
    }

    void Decide(WebKitPolicyDecision* decision, const std::string& address,
                UIWebViewNavigationType navigationType, bool newWindow, const NavigationSource& source) {
        // However it ends, the view learns the answer (a load to await, or none).
        struct Answered {
            UIWebView& view;
            const std::string& address;
            bool loads = false;
            ~Answered() { view.NavigationAnswered(loads, address); }
        } answered{*owner, address};
        auto url = NSUrl::FromString(address);
        bool allow = true;
        if (url && !owner->shouldStartLoad_.Empty()) {
            auto shared = SharedFrom<UIWebView>(owner);
            owner->deciding_ = source;
            struct Done {
                UIWebView* view;
                ~Done() { view->deciding_.reset(); }
            } done{owner};
            allow = owner->shouldStartLoad_(shared, NSUrlRequest(url), navigationType);
        }
        answered.loads = allow;
        if (allow && !newWindow) {
            webkit_policy_decision_use(decision);
            return;
        }
        webkit_policy_decision_ignore(decision);
        // A page's new window opens in this view, as on the phone.
        if (allow) webkit_web_view_load_uri(view, address.c_str());
    }

    // A response the view can show is shown; anything else would be a download, which the
    // phone's web view never makes: it is refused and the page stays as it was.
    gboolean DecideResponse(WebKitResponsePolicyDecision* decision) {
        WebKitURIResponse* response = webkit_response_policy_decision_get_response(decision);
        if (!webkit_response_policy_decision_is_main_frame_main_resource(decision))
            NoteFrameDocument(webkit_uri_response_get_uri(response));
        if (IsAttachment(response) || !webkit_response_policy_decision_is_mime_type_supported(decision)) {
            PageConsole::WriteLine(
                view, "download",
                "The web view refused a download: " + Text(webkit_uri_response_get_uri(response)));
            webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
        } else {
            webkit_policy_decision_use(WEBKIT_POLICY_DECISION(decision));
        }
        return TRUE;
    }

    void NoteFrameDocument(const char* address) {
        const std::string text = Text(address);
        // An empty frame takes the origin of the document that made it.
        if (text.empty() || text.rfind("about:", 0) == 0) return;
        if (frameOrigins.size() < MaxFrameOrigins) frameOrigins.insert(EngineOrigin(address));
    }

    static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        if (event == WEBKIT_LOAD_STARTED) {
            self->started = Text(webkit_web_view_get_uri(view));
            WebPageProcess::Shared().LoadStarted();
            // A new load is awaited, whatever the one before was.
            self->resources->SetDocumentAside(false);
            self->owner->Deliver([](UIWebView& webView) {
                webView.impl_->loadFailed = false;
                webView.impl_->startAwaited = false;
                webView.LoadStarted.Raise(SharedFrom<UIWebView>(&webView));
            });
        } else if (event == WEBKIT_LOAD_COMMITTED) {
            const std::string address = Text(webkit_web_view_get_uri(view));
            // A new document: the frames of the one before are gone with it, and an end of the
            // process is over.
            WebPageProcess::Shared().DocumentCommitted();
            self->document = address;
            if (NamesSite(EngineOrigin(address.c_str()))) self->lastSite = EngineOrigin(address.c_str());
            self->frameOrigins.clear();
            self->resources->DocumentCommitted();
            self->dialogs->NewDocument();
            WebKitWebResource* resource = webkit_web_view_get_main_resource(view);
            WebKitURIResponse* response =
                resource != nullptr ? webkit_web_resource_get_response(resource) : nullptr;
            const guint status = response != nullptr ? webkit_uri_response_get_status_code(response) : 0;
            // The engine puts an empty page in place of a load it blocks itself (a port it
            // refuses), and reports no failure: it is a failed load like any other.
            const std::string blocked =
                address == "about:blank" && !self->started.empty() && self->started.rfind("about:", 0) != 0
                    ? self->started
                    : std::string();
            self->owner->Deliver([address, status, blocked](UIWebView& webView) {
                webView.impl_->startAwaited = false;
                if (!blocked.empty())
                    return webView.Fail(NSError{WebKitErrorDomain, WebKitErrorBlocked,
                                                "The engine blocked the load of " + blocked});
                if (status < 400) return;
                const char* phrase = soup_status_get_phrase(status);
                webView.Fail(NSError{
                    "HTTP", static_cast<long>(status),
                    "The server answered " + std::to_string(status) +
                        (phrase != nullptr && *phrase != '\0' ? " " + std::string(phrase) : std::string()) +
                        " for " + address});
            });
        } else if (event == WEBKIT_LOAD_FINISHED) {
            // What the page starts in its first turn after the load (a request its load event
            // or a timer of its scripts sends) is part of the load.
            self->resources->WatchNextTurn();
            self->owner->Deliver([](UIWebView& webView) {
                if (webView.impl_->loadFailed) return;
                webView.LoadFinished.Raise(SharedFrom<UIWebView>(&webView));
            });
        }
    }

    static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        NSError failure{
            error != nullptr ? g_quark_to_string(error->domain) : "WebKit",
            error != nullptr ? error->code : 0,
            error != nullptr && error->message != nullptr ? error->message : "The page could not be loaded"};
        if (error != nullptr && g_error_matches(error, WEBKIT_POLICY_ERROR,
                                                WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
            failure = NSError{WebKitErrorDomain, WebKitErrorFrameLoadInterrupted, "Frame load interrupted"};
        if (error != nullptr && g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED))
            failure = NSError{NSURLErrorDomain, NSURLErrorCancelled, "The load was cancelled"};
        if (uri != nullptr && failure.LocalizedDescription.find(uri) == std::string::npos)
            failure.LocalizedDescription += std::string(" (") + uri + ")";
        self->owner->Deliver([failure](UIWebView& webView) { webView.Fail(failure); });
        // The engine's own error page is not shown: the screen reports the failure.
        return TRUE;
    }

    // The page's process ended (killed, out of memory, or ended by the client): the page is
    // gone. The page to blame hears it as a failed load (its screen's alert); any other view of
    // the process lost its page through no fault of its own and loads it again when it is on
    // screen, as a browser reloads a tab whose process crashed. The next load starts a new
    // process.
    static void OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                       gpointer data) {
        auto* self = static_cast<Impl*>(data);
        const std::string page = self->ShownPage();
        self->document.clear();
        self->frameOrigins.clear();
        self->resources->ProcessEnded();
        // Still ending until the step below: the end is part of the screen of the command that
        // saw it.
        const auto verdict =
            WebPageProcess::Shared().Ended(*self, reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT);
        self->owner->Deliver([why = verdict.Why, reason, page, blamed = verdict.Blamed](UIWebView& webView) {
            WebPageProcess::Shared().EndHeard(*webView.impl_, blamed ? std::string() : page);
            webView.impl_->dialogs->End();
            if (blamed)
                return webView.Fail(
                    NSError{"WebKitWebProcess", static_cast<long>(reason), why + " (" + page + ")"});
            webView.impl_->loadFailed = true;
            if (webView.Window() != nullptr) webView.LoadLostPage();
        });
    }

    // The engine reports the page's process unresponsive when it leaves a load, a stop or an
    // input unanswered for about 3 s; the process's owner ends it should that last.
    static void OnResponsiveChanged(WebKitWebView* view, GParamSpec*, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        if (!webkit_web_view_get_is_web_process_responsive(view))
            WebPageProcess::Shared().ReportedUnanswering(*self);
    }

    // The page's dialogs: a page holding a frame of another origin (empty frames take their
    // maker's) asks nothing, whichever frame asked, and neither does a page off screen.
    static gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        const std::string origin = EngineOrigin(self->document.c_str());
        WebPageDialogs::Asker asker;
        asker.Document = self->document;
        asker.ForeignFrames = std::any_of(self->frameOrigins.begin(), self->frameOrigins.end(),
                                          [&](const std::string& frame) { return frame != origin; });
        asker.OnScreen = self->owner->Window() != nullptr;
        // The home site's pages speak under its host; any other page under its whole origin, so
        // that a page on another port or scheme of the same host cannot pass for the company. A
        // document without a site of its own speaks under its maker's, never the company's.
        if (!NamesSite(origin)) {
            const bool makerKnown = !self->lastSite.empty() && self->lastSite != self->homeOrigin;
            asker.Title = makerKnown ? self->lastSite : UnknownSite;
        } else {
            asker.Title = self->homeOrigin.empty() || origin == self->homeOrigin
                              ? DocumentHost(self->document)
                              : origin;
        }
        self->dialogs->Ask(dialog, asker);
        return TRUE;
    }
};

UIWebView::UIWebView() : UIWebView(CGRect()) {}

UIWebView::UIWebView(CGRect frame) : UIView(frame), impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
    scrollView_ = std::make_shared<UIScrollView>(Bounds());
    scrollView_->SetAutoresizingMask(UIViewAutoresizing::FlexibleDimensions);
    AddSubview(scrollView_);
    Start();
}

void UIWebView::Start() {
    auto& engine = Environment::Current().Service<WebEngine>();
    impl_->view = WEBKIT_WEB_VIEW(engine.NewRelatedView());
    WebKitSettings* settings = webkit_web_view_get_settings(impl_->view);
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    impl_->window = gtk_offscreen_window_new();
    gtk_container_add(GTK_CONTAINER(impl_->window), GTK_WIDGET(impl_->view));
    g_signal_connect(impl_->view, "decide-policy", G_CALLBACK(Impl::OnDecidePolicy), impl_.get());
    g_signal_connect(impl_->view, "load-changed", G_CALLBACK(Impl::OnLoadChanged), impl_.get());
    g_signal_connect(impl_->view, "load-failed", G_CALLBACK(Impl::OnLoadFailed), impl_.get());
    g_signal_connect(impl_->view, "web-process-terminated", G_CALLBACK(Impl::OnWebProcessTerminated),
                     impl_.get());
    g_signal_connect(impl_->view, "script-dialog", G_CALLBACK(Impl::OnScriptDialog), impl_.get());
    g_signal_connect(impl_->view, "notify::is-web-process-responsive", G_CALLBACK(Impl::OnResponsiveChanged),
                     impl_.get());
    RefuseEngineDialogs(impl_->view);
    impl_->resources = std::make_unique<WebResourceWatch>(impl_->view);
    WebPageProcess::Shared().Join(*impl_);
    impl_->dialogs->SetAnswered([impl = impl_.get()] {
        if (impl->resources) impl->resources->WatchNextTurn();
    });
    SyncSize();
    gtk_widget_show_all(impl_->window);
}

UIWebView::~UIWebView() {
    PageConsole::Forget(impl_->view);
    PageConsole::Forget(this);
    PageConsole::Forget(impl_->dialogs.get());
    // The page gets its answer before the view goes.
    impl_->dialogs->SetAnswered(nullptr);
    impl_->dialogs->End();
    impl_->resources.reset();
    if (impl_->view != nullptr) {
        g_signal_handlers_disconnect_by_data(impl_->view, impl_.get());
        WebPageProcess::Shared().Leave(*impl_);
        // A page shown is left, and watched until its process answers: one that holds the
        // process as it goes (a pagehide handler that spins) is named, not the next page.
        if (!impl_->document.empty() && Environment::HasCurrent()) {
            auto& engine = Environment::Current().Service<WebEngine>();
            if (auto* resident = static_cast<WebKitWebView*>(engine.ResidentView()))
                LeavingPages::Close(impl_->window, resident, impl_->document, engine.UnresponsiveLimit());
            else
                LeavingPages::Leave(impl_->view, impl_->window, impl_->document, engine.UnresponsiveLimit());
            return;
        }
        webkit_web_view_stop_loading(impl_->view);
    }
    if (impl_->window != nullptr) gtk_widget_destroy(impl_->window);
}

void UIWebView::SyncSize() {
    const CGSize size = Bounds().Size;
    if (size == impl_->appliedSize) return;
    impl_->appliedSize = size;
    const int width = std::max(1, static_cast<int>(size.Width));
    const int height = std::max(1, static_cast<int>(size.Height));
    gtk_widget_set_size_request(GTK_WIDGET(impl_->view), width, height);
    gtk_window_resize(GTK_WINDOW(impl_->window), width, height);
}

void UIWebView::LayoutSubviews() {
    UIView::LayoutSubviews();
    SyncSize();
}

void UIWebView::SetBackgroundColor(const UIColor& color) {
    UIView::SetBackgroundColor(color);
    GdkRGBA rgba{color.R(), color.G(), color.B(), color.A()};
    webkit_web_view_set_background_color(impl_->view, &rgba);
}

void UIWebView::Deliver(std::function<void(UIWebView&)> event) {
    // Called from the engine's callbacks: nothing may be thrown through them. A view that
    // outlived its platform hears nothing more.
    if (!Environment::HasCurrent()) return;
    // A read of the page taken before the report, or before its step runs, may not hold.
    ++reports_;
    std::weak_ptr<UIWebView> weak = SharedFrom<UIWebView>(this);
    try {
        Environment::Current().MainLoop().Post([weak, event = std::move(event)] {
            if (auto webView = weak.lock()) {
                ++webView->reports_;
                event(*webView);
            }
        });
    } catch (const std::exception&) {
    }
}

void UIWebView::SetHomeSite(const std::string& address) {
    impl_->homeOrigin = address.empty() ? std::string() : EngineOrigin(address.c_str());
}

void UIWebView::DidMoveToWindow() {
    // A page off screen asks nothing; one shown again starts its dialogs afresh.
    if (Window() == nullptr) {
        impl_->dialogs->End();
        return;
    }
    impl_->NewTurn();
    if (!WebPageProcess::Shared().LostPage(*impl_).empty())
        Deliver([](UIWebView& webView) {
            if (webView.Window() != nullptr) webView.LoadLostPage();
        });
}

void UIWebView::LoadLostPage() {
    const std::string page = WebPageProcess::Shared().TakeLostPage(*impl_);
    auto url = NSUrl::FromString(page);
    if (!url) return;
    Console::WriteLine("The page's process had ended: the page is loaded again, and what it held is gone: " +
                       page);
    LoadRequest(NSUrlRequest(url));
}

void UIWebView::Fail(const NSError& error) {
    impl_->loadFailed = true;
    impl_->startAwaited = false;
    // Every failed load says its cause here; a screen's alert only says that it failed.
    const bool cancelled =
        (error.Domain == NSURLErrorDomain && error.Code == NSURLErrorCancelled) ||
        (error.Domain == WebKitErrorDomain && error.Code == WebKitErrorFrameLoadInterrupted);
    if (!cancelled)
        PageConsole::WriteLine(impl_->view, "failed load",
                               "The page failed to load: " + error.LocalizedDescription);
    LoadError.Raise(SharedFrom<UIWebView>(this), error);
}

void UIWebView::LoadRequest(const NSUrlRequest& request) {
    // A load the client asks for is not the page's doing: its lines are counted afresh.
    PageConsole::Forget(impl_->view);
    // Not held until a page left is unloaded: the process takes the new page after it, and
    // should the page left hold the process, its own watch names it and ends the process (this
    // view then loads its page again in the next).
    SyncSize();
    // A page the client loads starts its dialogs afresh.
    impl_->NewTurn();
    impl_->startAwaited = true;
    impl_->startAwaitedSince = std::chrono::steady_clock::now();
    webkit_web_view_load_uri(impl_->view, request.Url()->AbsoluteString().c_str());
}

bool UIWebView::Settling() const {
    // A page held by its dialog takes nothing until a person answers: the dialog is what the
    // person has to see now.
    if (impl_->dialogs->Open()) return false;
    // The page's process is being ended, or a page left is being unloaded before the next
    // page runs: the end is part of this command's screen.
    if (WebPageProcess::Shared().Ending(*impl_) || LeavingPages::Pending()) return true;
    // A frame's load reports no start: an awaited start is given up after a while.
    const bool awaiting =
        impl_->startAwaited && std::chrono::steady_clock::now() - impl_->startAwaitedSince < StartLimit;
    // A document load that was under way when the wait began is the page's own.
    const bool loading = IsLoading() && !impl_->resources->DocumentAside();
    return loading || impl_->undecided > 0 || awaiting || impl_->resources->Awaiting();
}

void UIWebView::StartPageWait() {
    impl_->resources->SetAside();
}

void UIWebView::NavigationAnswered(bool loads, const std::string& address) {
    if (impl_->undecided > 0) --impl_->undecided;
    // A load let go reports its start later (a form is first announced to the engine's client);
    // a move within the document shows starts nothing.
    const char* shown = webkit_web_view_get_uri(impl_->view);
    impl_->startAwaited = loads && !SameDocument(shown != nullptr ? shown : "", address);
    if (impl_->startAwaited) impl_->resources->SetDocumentAside(false);
    impl_->startAwaitedSince = std::chrono::steady_clock::now();
}

std::shared_ptr<NSUrlRequest> UIWebView::Request() const {
    auto url = NSUrl::FromString(Address());
    return url ? std::make_shared<NSUrlRequest>(url) : nullptr;
}

std::string UIWebView::Address() const {
    return Text(webkit_web_view_get_uri(impl_->view));
}

std::uint64_t UIWebView::Turn() const {
    return impl_->turn;
}

std::uint64_t UIWebView::PageAsks() const {
    return asks_ + impl_->resources->Turns();
}

const std::string& UIWebView::DocumentAddress() const {
    return impl_->document;
}

UIWebView::NavigationSource UIWebView::DecidingNavigation() const {
    if (deciding_) return *deciding_;
    return NavigationSource{impl_->document, impl_->frameOrigins, false};
}

bool UIWebView::IsLoading() const {
    return webkit_web_view_is_loading(impl_->view) != FALSE;
}

std::string UIWebView::EvaluateJavascript(const std::string& script) {
    evaluated_.push_back(script);
    // What the client's script starts (a refresh's requests) is awaited.
    WebResourceWatch::Acting acting(*impl_->resources);
    return Evaluate(script, nullptr);
}

std::string UIWebView::RunDriverScript(const std::string& script) {
    return Evaluate(script, DriverWorld);
}

std::string UIWebView::Evaluate(const std::string& script, const char* world,
                                const std::function<void()>& sent) {
    // A page that is waiting for a dialog's answer, or whose script already outlasted the
    // limit in this step, cannot answer now: no further wait.
    if (impl_->dialogs->Open() || impl_->evaluationsStalled) return {};
    // No script runs in the shared process while a page left is being unloaded.
    LeavingPages::Await();
    SyncSize();
    auto evaluation = std::make_shared<Evaluation>();
    ++asks_;
    webkit_web_view_evaluate_javascript(impl_->view, script.c_str(), static_cast<gssize>(script.size()),
                                        world, nullptr, nullptr, EvaluationFinished,
                                        new std::shared_ptr<Evaluation>(evaluation));
    if (sent) sent();
    auto& engine = Environment::Current().Service<WebEngine>();
    const auto limit = engine.EvaluationLimit();
    const auto start = std::chrono::steady_clock::now();
    auto& process = WebPageProcess::Shared();
    const auto answered = [&] {
        return evaluation->done || impl_->dialogs->Open() || process.Ending(*impl_);
    };
    // A process that leaves the script unanswered for the unresponsive limit is probed then,
    // not only once the evaluation limit has passed: no wait on a spinning page, whether it
    // spins in one piece or in slices shorter than the evaluation limit, outlasts the two
    // unresponsive limits of the probe.
    if (!WebEngine::PumpUntil(answered, std::min<Duration>(limit, engine.UnresponsiveLimit())) &&
        limit > engine.UnresponsiveLimit()) {
        process.ProbeAnswering(*impl_);
        WebEngine::PumpUntil(answered, limit - (std::chrono::steady_clock::now() - start));
    }
    if (answered()) return evaluation->done ? evaluation->text : std::string();
    Console::WriteLine(
        "A page script ran out of time; the page's scripts are not waited for until the next step.");
    impl_->evaluationsStalled = true;
    process.ProbeAnswering(*impl_);
    Deliver([](UIWebView& webView) { webView.impl_->evaluationsStalled = false; });
    return {};
}

UIViewDescription UIWebView::Describe() const {
    UIViewDescription description;
    description.Kind = "web view";
    description.Text = Address();
    if (pageOffset_.X != 0 || pageOffset_.Y != 0)
        description.Detail = "scrolled to " + std::to_string(std::lround(pageOffset_.X)) + "," +
                             std::to_string(std::lround(pageOffset_.Y));
    if (IsLoading()) description.State.push_back("loading");
    return description;
}

std::vector<std::shared_ptr<UIView>> UIWebView::DriverChildren() const {
    std::vector<std::shared_ptr<UIView>> children;
    // Only views are looked for: the page is not asked.
    if (Environment::Current().Service<UIPageReads>().ViewsOnly()) {
        for (const auto& subview : Subviews())
            if (subview != scrollView_) children.push_back(subview);
        return children;
    }
    auto* self = const_cast<UIWebView*>(this);
    const auto page = WebPagePrintout::Read(self->ReadPage());
    self->pageOffset_ = page.Offset;
    std::weak_ptr<UIWebView> weak = SharedFrom<UIWebView>(this);
    UIWebPageElement::Actions actions;
    actions.Click = [weak](const UIWebPageElement& element) {
        auto page = weak.lock();
        return page ? page->ClickElement(element) : std::string("the page is gone");
    };
    actions.Fill = [weak](const UIWebPageElement& element, const std::string& text) {
        auto page = weak.lock();
        return page ? page->FillElement(element, text) : std::string("the page is gone");
    };
    actions.Return = [weak](const UIWebPageElement& element) {
        auto page = weak.lock();
        return page ? page->PressReturnInElement(element) : std::string("the page is gone");
    };
    using Role = UIWebPageElement::Role;
    auto add = [&](UIWebPageElement::Data data) {
        children.push_back(std::make_shared<UIWebPageElement>(weak, std::move(data), actions));
    };
    auto addText = [&](Role role, std::string text) {
        UIWebPageElement::Data data;
        data.ElementRole = role;
        data.Text = std::move(text);
        add(std::move(data));
    };
    if (!page.Title.empty()) addText(Role::Title, page.Title);
    for (const auto& line : page.Lines) addText(Role::Text, line);
    // What the printout leaves out is said, as for a long text: the rest can still be reached.
    if (page.LinesLeftOut > 0)
        addText(Role::Note, "(+" + std::to_string(page.LinesLeftOut) + " text lines left out)");
    for (const auto& item : page.Items) add(item);
    if (page.ItemsLeftOut > 0)
        addText(Role::Note,
                "(+" + std::to_string(page.ItemsLeftOut) + " links, buttons and fields left out)");
    // What the page still loads, which no command waits for: a person sees that it loads.
    const auto underWay = impl_->resources->UnderWay();
    for (std::size_t i = 0; i < underWay.size() && i < MaxListedLoads; ++i)
        addText(Role::Loading, underWay[i]);
    if (underWay.size() > MaxListedLoads)
        addText(Role::Note,
                "(+" + std::to_string(underWay.size() - MaxListedLoads) + " more requests loading)");
    // Views added to the web view by its screen follow the page.
    for (const auto& subview : Subviews())
        if (subview != scrollView_) children.push_back(subview);
    return children;
}

namespace {

nlohmann::json ElementCommand(const char* op, const UIWebPageElement& element) {
    const auto& data = element.Info();
    const char* role = data.ElementRole == UIWebPageElement::Role::Link     ? "link"
                       : data.ElementRole == UIWebPageElement::Role::Button ? "button"
                                                                            : "field";
    return {{"op", op}, {"index", data.Index}, {"role", role}, {"text", data.Text}, {"name", data.Name}};
}

}  // namespace

std::string UIWebView::ClickElement(const UIWebPageElement& element) {
    if (!element.Tappable()) return "it is not a link, button or field";
    ++gestures_;
    impl_->NewTurn();
    WebResourceWatch::Acting acting(*impl_->resources);
    const auto result = RunDriverAction(DriverCall(ElementCommand("click", element)));
    // A click that opened a page dialog was done: the page waits for the answer.
    if (impl_->dialogs->Open()) return {};
    return result == "ok" ? std::string() : result.empty() ? std::string("the page did not answer") : result;
}

std::string UIWebView::PressReturnInElement(const UIWebPageElement& element) {
    if (element.Info().ElementRole != UIWebPageElement::Role::Field) return "it takes no text";
    ++gestures_;
    impl_->NewTurn();
    WebResourceWatch::Acting acting(*impl_->resources);
    const auto result = RunDriverAction(DriverCall(ElementCommand("return", element)));
    return result == "ok" ? std::string() : result.empty() ? std::string("the page did not answer") : result;
}

void UIWebView::SwipeContent(CGPoint distance) {
    WebResourceWatch::Acting acting(*impl_->resources);
    // The scroll answer is the page's untrusted word, read as a page's printout is.
    pageOffset_ = WebPagePrintout::Read(
                      RunDriverAction(DriverCall({{"op", "scroll"}, {"dx", distance.X}, {"dy", distance.Y}})))
                      .Offset;
}

std::string UIWebView::FillElement(const UIWebPageElement& element, const std::string& text) {
    if (element.Info().ElementRole != UIWebPageElement::Role::Field) return "it takes no text";
    ++gestures_;
    impl_->NewTurn();
    WebResourceWatch::Acting acting(*impl_->resources);
    auto command = ElementCommand("fill", element);
    command["value"] = text;
    const auto result = RunDriverAction(DriverCall(command));
    if (impl_->dialogs->Open()) return {};
    return result == "ok" ? std::string() : result.empty() ? std::string("the page did not answer") : result;
}

void UIWebView::Stamp(WebHeldRead& read) const {
    auto& stamp = read.stamp;
    stamp.era = Environment::Current().Service<UIPageReads>().Era();
    stamp.turn = impl_->turn;
    stamp.scripts = evaluated_.size();
    stamp.reports = reports_;
    stamp.resources = impl_->resources->Changes();
    stamp.dialogs = impl_->dialogs->Held();
    stamp.size = Bounds().Size;
}

void UIWebView::KeepRead(std::string answer) {
    auto read = std::make_unique<WebHeldRead>();
    Stamp(*read);
    // Nothing stands outside a person's command, nor an empty answer (a page that could not
    // answer is asked again).
    if (read->stamp.era == 0 || answer.empty()) {
        heldRead_.reset();
        return;
    }
    read->answer = std::move(answer);
    heldRead_ = std::move(read);
}

std::string UIWebView::ReadPage() {
    // A page that cannot answer now (a dialog open, its process being ended) is asked, as
    // before, and answers nothing.
    const bool canStand = !impl_->dialogs->Open() && !WebPageProcess::Shared().Ending(*impl_) &&
                          !impl_->evaluationsStalled && !LeavingPages::Pending();
    if (canStand && heldRead_) {
        WebHeldRead now;
        Stamp(now);
        if (now.stamp == heldRead_->stamp) return heldRead_->answer;
    }
    auto answer = RunDriverScript(DriverCall(ReadCommand()));
    KeepRead(answer);
    return answer;
}

std::string UIWebView::RunDriverAction(const std::string& action) {
    // Whatever the page answers, the page changed.
    heldRead_.reset();
    const bool read = Environment::Current().Service<UIPageReads>().Era() != 0;
    // The page's next turn, and within a person's command its read then, is asked as soon as the
    // action is: a page busy in slices takes both after the slice it is in, not a slice each.
    std::shared_ptr<Evaluation> turn;
    const auto result = Evaluate(action, DriverWorld, [&] {
        turn = std::make_shared<Evaluation>();
        ++asks_;
        const auto body = TurnCall(read);
        webkit_web_view_call_async_javascript_function(
            impl_->view, body.c_str(), static_cast<gssize>(body.size()), nullptr, DriverWorld, nullptr,
            nullptr, FunctionFinished, new std::shared_ptr<Evaluation>(turn));
    });
    // A page dialog holds the page's tasks until a person answers it.
    if (!turn || impl_->dialogs->Open()) return result;
    // A navigation that the action scheduled has asked for its decision by the time the turn's
    // answer comes back.
    auto& process = WebPageProcess::Shared();
    if (WebEngine::PumpUntil([&] { return turn->done || impl_->dialogs->Open() || process.Ending(*impl_); },
                             PageReactionLimit)) {
        if (turn->done) KeepRead(turn->text);
        return result;
    }
    // A page that does not take its next turn in that time is probed with it.
    if (!process.Watched()) process.Probe(*impl_, std::shared_ptr<bool>(turn, &turn->done));
    return result;
}

}  // namespace platform
