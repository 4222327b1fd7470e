/*
 * Runs a WebKitGTK view in an offscreen GTK window and shows it to the program as a UIView. The
 * engine's signals arrive in Impl, which copies what it needs and lets Deliver post a step to the
 * main loop; handlers and events run there. In the other direction, scripts are started
 * asynchronously and the caller waits, pumping the engine, until the answer or a time limit comes.
 * On top of that the driver reads the page as JSON, builds elements from it and sends clicks, text
 * and scrolling back as commands. Settling() combines the pending work tracked on both ways.
 */
#include "platform/ui/UIWebView.h"

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Environment.h"
#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIWebPageElement.h"
#include "platform/ui/UIWebViewPageScript.h"
#include "platform/ui/WebEngine.h"

namespace platform {

namespace {

// How long a script may take before its result counts as empty.
constexpr auto EvaluationLimit = std::chrono::seconds(20);
// How long the driver waits for a page to take its next task after a click (about a
// millisecond when the engine is well), and the isolated world it waits in.
constexpr auto PageReactionLimit = std::chrono::seconds(2);
constexpr const char* PageReactionWorld = "hrclient-driver";
// How long a load let go may take to report its start.
constexpr auto StartLimit = std::chrono::seconds(3);

// Both addresses show one document: they differ at most in the fragment.
bool SameDocument(const std::string& shown, const std::string& next) {
    // With "p.html#a" shown, "p.html#b" is the same document. A next address without "#" is not,
    // even if it equals the one shown, because that loads the page anew.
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
    // Takes a reference of its own, dropped by the last shared_ptr copy. It keeps the object alive
    // after the signal handler that received it has returned.
    g_object_ref(object);
    return std::shared_ptr<T>(object, [](T* o) { g_object_unref(o); });
}

// Builds a call expression: the driver script, then the command in parentheses as its argument.
// Invalid UTF-8 in the command is replaced, where dump would by default throw.
std::string DriverCall(const nlohmann::json& command) {
    return std::string(PageDriverScript) + "(" +
           command.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ")";
}

// The scroll position the driver script reports; the origin for anything else.
CGPoint PageOffset(const nlohmann::json& reply) {
    // A reply that failed to parse is no object either and ends here.
    if (!reply.is_object()) return {};
    auto number = [&](const char* key) {
        const auto it = reply.find(key);
        return it != reply.end() && it->is_number() && std::isfinite(it->get<double>()) ? it->get<double>()
                                                                                        : 0.0;
    };
    return {number("x"), number("y")};
}

// Shared by the waiting caller and the engine's callback, so whichever finishes last frees it.
struct Evaluation {
    bool done = false;
    std::string text;
};

void EvaluationFinished(GObject* source, GAsyncResult* result, gpointer data) {
    // Takes over the heap copy of the shared_ptr made in RunDriverScript. The callback may come
    // after the caller gave up waiting, and then it still writes into a live object.
    std::unique_ptr<std::shared_ptr<Evaluation>> evaluation(static_cast<std::shared_ptr<Evaluation>*>(data));
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (value != nullptr) {
        // Undefined and null leave the text empty, so the caller cannot tell them from a script
        // that failed.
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

}  // namespace

struct UIWebView::Impl {
    // A raw pointer is enough: the destructor of the view disconnects the signals that use it.
    UIWebView* owner = nullptr;
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    // No real size equals this, so the first SyncSize takes effect even for an empty frame.
    CGSize appliedSize{-1, -1};
    // The current load already failed (an HTTP error status): its finish is no success.
    bool loadFailed = false;
    std::shared_ptr<NSUrlRequest> request;
    // What the engine has yet to report: navigations waiting for their decision, and a load
    // asked for whose start (or failure) has not come yet.
    int undecided = 0;
    bool startAwaited = false;
    std::chrono::steady_clock::time_point startAwaitedSince;

    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        // FALSE leaves responses to the engine's default handling; only navigations are put to the
        // handlers.
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
        auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        const auto navigationType = NavigationType(webkit_navigation_action_get_navigation_type(action));
        const bool newWindow = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
        // The engine's own reference may end with this callback, while the answer is given later.
        auto held = Retained(decision);
        std::string address = uri != nullptr ? uri : "";
        // Counted before the step is posted, so that Settling() holds from the moment the engine
        // asks. NavigationAnswered counts it down again.
        ++self->undecided;
        // The decision is answered later, in a step of the main loop.
        self->owner->Deliver([held, address, navigationType, newWindow](UIWebView& webView) {
            // The destructor reports the answer on every way out of the step. If a handler throws,
            // loads is still false and the navigation counts as not loading.
            struct Answered {
                UIWebView& view;
                const std::string& address;
                bool loads = false;
                ~Answered() { view.NavigationAnswered(loads, address); }
            } answered{webView, address};
            auto url = NSUrl::FromString(address);
            bool allow = true;
            // An address that NSUrl cannot parse, or a view without handlers, is allowed without
            // asking.
            if (url && !webView.shouldStartLoad_.Empty()) {
                auto shared = SharedFrom<UIWebView>(&webView);
                allow = webView.shouldStartLoad_(shared, NSUrlRequest(url), navigationType);
            }
            answered.loads = allow;
            if (allow && !newWindow) {
                webkit_policy_decision_use(held.get());
                return;
            }
            // A request for a new window is turned down even when allowed, because its address is
            // loaded into this view instead.
            webkit_policy_decision_ignore(held.get());
            // A page's new window opens in this view, as on the phone.
            if (allow) webkit_web_view_load_uri(webView.impl_->view, address.c_str());
        });
        // TRUE tells the engine that the decision is taken care of and may come later.
        return TRUE;
    }

    static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        if (event == WEBKIT_LOAD_STARTED) {
            const char* uri = webkit_web_view_get_uri(view);
            // Copied, because the engine's string may have changed or gone by the time the posted
            // step runs.
            std::string address = uri != nullptr ? uri : "";
            self->owner->Deliver([address](UIWebView& webView) {
                // Each new load starts with a clean slate; a failure of the one before must not
                // swallow its LoadFinished.
                webView.impl_->loadFailed = false;
                webView.impl_->startAwaited = false;
                if (auto url = NSUrl::FromString(address))
                    webView.impl_->request = std::make_shared<NSUrlRequest>(url);
                webView.LoadStarted.Raise(SharedFrom<UIWebView>(&webView));
            });
        } else if (event == WEBKIT_LOAD_COMMITTED) {
            WebKitWebResource* resource = webkit_web_view_get_main_resource(view);
            WebKitURIResponse* response =
                resource != nullptr ? webkit_web_resource_get_response(resource) : nullptr;
            // Without a response the status stays 0, which passes the check below as no error.
            const guint status = response != nullptr ? webkit_uri_response_get_status_code(response) : 0;
            const char* uri = webkit_web_view_get_uri(view);
            std::string address = uri != nullptr ? uri : "";
            self->owner->Deliver([address, status](UIWebView& webView) {
                // A commit proves that the load is under way, so it ends the wait for a start as
                // well.
                webView.impl_->startAwaited = false;
                if (auto url = NSUrl::FromString(address))
                    webView.impl_->request = std::make_shared<NSUrlRequest>(url);
                // A status of 404, for example, marks the load as failed and raises LoadError with
                // "The server answered 404 Not Found for" and the address. The engine itself sees
                // such a page as loaded, so this is the one place that reports it.
                if (status < 400) return;
                webView.impl_->loadFailed = true;
                const char* phrase = soup_status_get_phrase(status);
                NSError error{
                    "HTTP", static_cast<long>(status),
                    "The server answered " + std::to_string(status) +
                        (phrase != nullptr && *phrase != '\0' ? " " + std::string(phrase) : std::string()) +
                        " for " + address};
                webView.LoadError.Raise(SharedFrom<UIWebView>(&webView), error);
            });
        } else if (event == WEBKIT_LOAD_FINISHED) {
            self->owner->Deliver([](UIWebView& webView) {
                // The engine reports a finish after a failure too. The steps must therefore run in
                // the order posted, so that the flag is set before this one looks at it.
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
        // The address is added only when the engine's message does not name it yet.
        if (uri != nullptr && failure.LocalizedDescription.find(uri) == std::string::npos)
            failure.LocalizedDescription += std::string(" (") + uri + ")";
        self->owner->Deliver([failure](UIWebView& webView) {
            webView.impl_->loadFailed = true;
            webView.impl_->startAwaited = false;
            webView.LoadError.Raise(SharedFrom<UIWebView>(&webView), failure);
        });
        // The engine's own error page is not shown: the screen reports the failure.
        return TRUE;
    }
};

UIWebView::UIWebView() : UIWebView(CGRect()) {}

UIWebView::UIWebView(CGRect frame) : UIView(frame), impl_(std::make_unique<Impl>()) {
    // Set before Start(), because the signals connected there reach this view through owner.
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
    // The offscreen window lets the page be laid out and drawn without appearing on a display. It
    // holds the web view as its child, so the destructor only has to destroy the window.
    impl_->window = gtk_offscreen_window_new();
    gtk_container_add(GTK_CONTAINER(impl_->window), GTK_WIDGET(impl_->view));
    g_signal_connect(impl_->view, "decide-policy", G_CALLBACK(Impl::OnDecidePolicy), impl_.get());
    g_signal_connect(impl_->view, "load-changed", G_CALLBACK(Impl::OnLoadChanged), impl_.get());
    g_signal_connect(impl_->view, "load-failed", G_CALLBACK(Impl::OnLoadFailed), impl_.get());
    // Needs both the web view and its window, and gives the page its size before it is first
    // shown.
    SyncSize();
    gtk_widget_show_all(impl_->window);
}

UIWebView::~UIWebView() {
    if (impl_->view != nullptr) {
        // Disconnected before the load is stopped: stopping can raise signals, and these would
        // reach an object that is being destroyed.
        g_signal_handlers_disconnect_by_data(impl_->view, impl_.get());
        webkit_web_view_stop_loading(impl_->view);
    }
    if (impl_->window != nullptr) gtk_widget_destroy(impl_->window);
}

void UIWebView::SyncSize() {
    const CGSize size = Bounds().Size;
    // Layout, loads and scripts all call this, so an unchanged size returns without troubling GTK.
    if (size == impl_->appliedSize) return;
    impl_->appliedSize = size;
    // GTK wants whole pixels and at least one: a width of 320.5 becomes 320 and a width of 0
    // becomes 1.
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
    // The step may run after the view is gone, so it holds the view weakly and then does nothing.
    // While the event runs, the locked pointer keeps the view alive, even if a handler lets go of
    // it.
    std::weak_ptr<UIWebView> weak = SharedFrom<UIWebView>(this);
    try {
        Environment::Current().MainLoop().Post([weak, event = std::move(event)] {
            if (auto webView = weak.lock()) event(*webView);
        });
    } catch (const std::exception&) {
    }
}

void UIWebView::LoadRequest(const NSUrlRequest& request) {
    // The frame may have changed without a layout pass since; the page should load at the current
    // size.
    SyncSize();
    // Set before the engine is asked, so that Settling() leaves no gap between this call and the
    // first signal.
    impl_->startAwaited = true;
    impl_->startAwaitedSince = std::chrono::steady_clock::now();
    webkit_web_view_load_uri(impl_->view, request.Url()->AbsoluteString().c_str());
}

// True while the engine loads, a navigation waits for its answer, or a start is awaited. A load
// asked for whose start never comes holds this for 3 seconds at most.
bool UIWebView::Settling() const {
    // A frame's load reports no start: an awaited start is given up after a while.
    const bool awaiting =
        impl_->startAwaited && std::chrono::steady_clock::now() - impl_->startAwaitedSince < StartLimit;
    return IsLoading() || impl_->undecided > 0 || awaiting;
}

void UIWebView::NavigationAnswered(bool loads, const std::string& address) {
    if (impl_->undecided > 0) --impl_->undecided;
    // A load let go reports its start later (a form is first announced to the engine's client);
    // a move within the document shows starts nothing.
    const char* shown = webkit_web_view_get_uri(impl_->view);
    // If the page shown is "p.html" and the link leads to "p.html#top", no start will follow.
    // Awaiting one would keep Settling() true until the limit ran out. A refused navigation awaits
    // nothing either.
    impl_->startAwaited = loads && !SameDocument(shown != nullptr ? shown : "", address);
    impl_->startAwaitedSince = std::chrono::steady_clock::now();
}

void UIWebView::AwaitPageReaction() {
    // One turn of the page's task queue in a world of its own (the page cannot change its
    // timers): a navigation that a click or script scheduled has asked for its decision by
    // the time the answer comes back, and the engine reports messages in order.
    static constexpr const char* NextTask = "await new Promise(function (r) { setTimeout(r, 0); });";
    // The callback gets a heap copy of this pointer, so the flag outlives this function if the
    // answer comes after the limit.
    auto done = std::make_shared<bool>(false);
    webkit_web_view_call_async_javascript_function(
        impl_->view, NextTask, -1, nullptr, nullptr, PageReactionWorld, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            // Frees that copy on return. The flag is set for an error as well, since a failed call
            // is also the end of the wait.
            std::unique_ptr<std::shared_ptr<bool>> flag(static_cast<std::shared_ptr<bool>*>(data));
            GError* error = nullptr;
            JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source),
                                                                                    result, &error);
            if (value != nullptr) g_object_unref(value);
            if (error != nullptr) g_error_free(error);
            **flag = true;
        },
        new std::shared_ptr<bool>(done));
    WebEngine::PumpUntil([&] { return *done; }, PageReactionLimit);
}

std::shared_ptr<NSUrlRequest> UIWebView::Request() const {
    return impl_->request;
}

bool UIWebView::IsLoading() const {
    return webkit_web_view_is_loading(impl_->view) != FALSE;
}

std::string UIWebView::EvaluateJavascript(const std::string& script) {
    // Only scripts from the program are noted here; the driver's own go straight to
    // RunDriverScript and leave no trace in the list.
    evaluated_.push_back(script);
    return RunDriverScript(script);
}

// Makes an asynchronous engine call look synchronous by pumping until the callback has set done. A
// script error and a timeout after 20 seconds both give an empty text.
std::string UIWebView::RunDriverScript(const std::string& script) {
    SyncSize();
    auto evaluation = std::make_shared<Evaluation>();
    webkit_web_view_evaluate_javascript(impl_->view, script.c_str(), static_cast<gssize>(script.size()),
                                        nullptr, nullptr, nullptr, EvaluationFinished,
                                        new std::shared_ptr<Evaluation>(evaluation));
    WebEngine::PumpUntil([&] { return evaluation->done; }, EvaluationLimit);
    return evaluation->text;
}

UIViewDescription UIWebView::Describe() const {
    UIViewDescription description;
    description.Kind = "web view";
    if (impl_->request) description.Text = impl_->request->Url()->AbsoluteString();
    // Uses the position from the last read or swipe and runs no script. An offset of (0, 120.6)
    // reads "scrolled to 0,121".
    if (pageOffset_.X != 0 || pageOffset_.Y != 0)
        description.Detail = "scrolled to " + std::to_string(std::lround(pageOffset_.X)) + "," +
                             std::to_string(std::lround(pageOffset_.Y));
    if (IsLoading()) description.State.push_back("loading");
    return description;
}

// Asks the page for its content and lists it in a fixed order: title, lines of text, links with
// buttons and fields, then added subviews. Every call builds new elements, so those from an
// earlier call keep their old data.
std::vector<std::shared_ptr<UIView>> UIWebView::DriverChildren() const {
    std::vector<std::shared_ptr<UIView>> children;
    // Running the script and storing the scroll position change the view, though for callers this
    // is a plain query.
    auto* self = const_cast<UIWebView*>(this);
    const auto text = self->RunDriverScript(DriverCall({{"op", "read"}}));
    // Parsing without exceptions turns an empty or broken reply into a value that is no object,
    // and the list comes back empty.
    const auto page = nlohmann::json::parse(text, nullptr, false);
    if (!page.is_object()) return children;
    self->pageOffset_ = PageOffset(page);
    // The actions live in the elements, which may be kept longer than the view. Weak pointers let
    // the view go, and a late click is answered with "the page is gone".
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
    if (const auto title = page.value("title", std::string()); !title.empty()) addText(Role::Title, title);
    for (const auto& line : page.value("lines", nlohmann::json::array()))
        if (line.is_string()) addText(Role::Text, line.get<std::string>());
    for (const auto& item : page.value("items", nlohmann::json::array())) {
        if (!item.is_object()) continue;
        UIWebPageElement::Data data;
        const auto role = item.value("role", std::string());
        // Whatever is neither link nor button counts as a field.
        data.ElementRole = role == "link" ? Role::Link : role == "button" ? Role::Button : Role::Field;
        data.Index = item.value("index", -1);
        data.Text = item.value("text", std::string());
        data.Name = item.value("name", std::string());
        data.Label = item.value("label", std::string());
        data.Value = item.value("value", std::string());
        data.Type = item.value("type", std::string());
        data.Checked = item.value("checked", false);
        data.Disabled = item.value("disabled", false);
        data.Focused = item.value("focused", false);
        // Missing numbers give an empty rect, for which TouchPoint() finds no place to touch.
        data.Rect =
            CGRect(item.value("x", 0.0), item.value("y", 0.0), item.value("w", 0.0), item.value("h", 0.0));
        add(std::move(data));
    }
    // Views added to the web view by its screen follow the page.
    for (const auto& subview : Subviews())
        if (subview != scrollView_) children.push_back(subview);
    return children;
}

namespace {

// Sends the text and name along with the index, because the index dates from the last read and the
// page may have changed since. Callers have checked the role, so "field" stands for real fields
// only.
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
    const auto result = RunDriverScript(DriverCall(ElementCommand("click", element)));
    // Waits so that a navigation set off by the click has reached OnDecidePolicy and is counted. A
    // caller that checks Settling() right afterwards then sees it.
    AwaitPageReaction();
    // "ok" becomes the empty string that means done, an empty result means no answer within the
    // limit or a failed script, and other texts are passed on as the reason.
    return result == "ok" ? std::string() : result.empty() ? std::string("the page did not answer") : result;
}

std::string UIWebView::PressReturnInElement(const UIWebPageElement& element) {
    if (element.Info().ElementRole != UIWebPageElement::Role::Field) return "it takes no text";
    const auto result = RunDriverScript(DriverCall(ElementCommand("return", element)));
    // Return may submit a form, so the page gets the same time to ask for its navigation as after
    // a click.
    AwaitPageReaction();
    return result == "ok" ? std::string() : result.empty() ? std::string("the page did not answer") : result;
}

void UIWebView::SwipeContent(CGPoint distance) {
    const auto text = RunDriverScript(DriverCall({{"op", "scroll"}, {"dx", distance.X}, {"dy", distance.Y}}));
    const auto offset = nlohmann::json::parse(text, nullptr, false);
    // The reply carries the position reached, which replaces the old one and may differ from the
    // distance asked for. An unreadable reply resets it to the origin.
    pageOffset_ = PageOffset(offset);
    AwaitPageReaction();
}

std::string UIWebView::FillElement(const UIWebPageElement& element, const std::string& text) {
    if (element.Info().ElementRole != UIWebPageElement::Role::Field) return "it takes no text";
    auto command = ElementCommand("fill", element);
    // The text travels as a JSON string, so quotes and line breaks in it are escaped when
    // DriverCall dumps the command.
    command["value"] = text;
    const auto result = RunDriverScript(DriverCall(command));
    AwaitPageReaction();
    return result == "ok" ? std::string() : result.empty() ? std::string("the page did not answer") : result;
}

}  // namespace platform
