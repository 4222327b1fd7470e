/*
 * Runs a web page inside a screen and decides what the page may make the app do. A derived class
 * creates the web view first, then adds the bridge and the load events, which use that view, and
 * calls LoadPage, which also records the base address in webBase_. By default a request goes
 * through DecideLoad to HandleWebCommand, and an admitted command ends in the derived class's
 * PerformCommand. Load events drive the busy overlay and the failure alert, and the web view's
 * turn number limits repeated alerts and console lines.
 */
#include "web/WebPageScreen.h"

#include <algorithm>
#include <chrono>

#include "app/SharedTexts.h"
#include "platform/core/Console.h"
#include "platform/core/Environment.h"
#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIKitState.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "platform/web/PageConsole.h"
#include "platform/web/WebEngine.h"
#include "views/LoadingOverlay.h"
#include "web/WebBridge.h"

namespace hr {

void WebPageScreen::CreateWebView(FrameRule rule) {
    const auto frame = View()->Frame();
    // Before system 7 the view started under the status bar, not behind it.
    const bool underStatusBar =
        rule == FrameRule::StatusBar && !platform::UIDevice::CurrentDevice()->CheckSystemVersion(7, 0);
    const double top = underStatusBar ? -20 : 0;
    // For a view of 320 by 480, BaseScreen gives (0, 0, 320, 460), StatusBar before system 7 gives
    // (0, -20, 320, 460), and the other cases keep the full height of 480.
    const double height = rule == FrameRule::BaseScreen || underStatusBar ? frame.Height() - 20 : frame.Height();
    WebView = std::make_shared<platform::UIWebView>(platform::CGRect(0, top, frame.Width(), height));
    WebView->SetBackgroundColor(platform::UIColor::White());
    WebView->SetScalesPageToFit(true);
    WebView->ScrollView()->SetScrollEnabled(true);
    View()->AddSubview(WebView);
}

void WebPageScreen::CreatePlainWebView() {
    WebView = std::make_shared<platform::UIWebView>();
    View()->AddSubview(WebView);
    const auto frame = View()->Frame();
    WebView->SetFrame(platform::CGRect(0, 0, frame.Width(), frame.Height()));
}

std::string WebPageScreen::PageAddress(const char* format, const std::string& webBaseAddress,
                                       const std::vector<std::string>& values) {
    std::vector<std::string> arguments{webBaseAddress};
    for (const auto& value : values) arguments.push_back(webbridge::PercentEncode(value));
    return webbridge::FormatText(format, arguments);
}

void WebPageScreen::AddBridge() {
    // The web view, which the screen owns, stores this handler, so a strong pointer would form a
    // cycle. Once the screen is gone, the handler lets requests through.
    std::weak_ptr<WebPageScreen> screen = platform::SharedFrom<WebPageScreen>(this);
    platform::UIWebLoaderControl handler(
        [screen](const std::shared_ptr<platform::UIWebView>& webView, const platform::NSUrlRequest& request,
                 platform::UIWebViewNavigationType type) {
            auto self = screen.lock();
            return self ? self->DecideLoad(webView, request, type) : true;
        });
    // Combine takes in the decision already on the web view; setting the handler alone would
    // discard it.
    WebView->SetShouldStartLoad(platform::UIWebLoaderControl::Combine(WebView->ShouldStartLoad(), handler));
}

void WebPageScreen::SubscribeLoadEvents() {
    std::weak_ptr<WebPageScreen> screen = platform::SharedFrom<WebPageScreen>(this);
    WebView->LoadStarted.Subscribe([screen](const std::shared_ptr<platform::UIWebView>&) {
        if (auto self = screen.lock()) self->OnLoadStarted();
    });
    WebView->LoadFinished.Subscribe([screen](const std::shared_ptr<platform::UIWebView>&) {
        if (auto self = screen.lock()) self->OnLoadFinished();
    });
    WebView->LoadError.Subscribe(
        [screen](const std::shared_ptr<platform::UIWebView>&, const platform::NSError& e) {
            if (auto self = screen.lock()) self->OnLoadFailed(e);
        });
}

void WebPageScreen::LoadPage(const std::string& address, const std::string& webBaseAddress) {
    // Set before the request starts: while webBase_ is still unset it has no origin, and
    // SameOrigin would refuse the page's commands.
    webBase_ = webBaseAddress;
    WebView->SetHomeSite(webBaseAddress);
    auto url = platform::NSUrl::FromString(address);
    // Text can parse as a URL and yet have no scheme, such as a bare path; that is turned away
    // here too, before a request is made.
    if (!url || url->Scheme().empty()) {
        platform::Console::WriteLine("The page address is not a valid URL: " + address);
        ShowLoadFailureAlert();
        return;
    }
    WebView->LoadRequest(platform::NSUrlRequest(url));
}

bool WebPageScreen::HandleWebCommand(const std::shared_ptr<platform::UIWebView>& webView,
                                     const platform::NSUrlRequest& request, platform::UIWebViewNavigationType) {
    const auto& url = request.Url();
    const auto bridge = webbridge::ParseBridgeAddress(url->AbsoluteString(), url->Scheme(), BridgeScheme);
    // True lets the web view load the request; from here on every path returns false, so the
    // bridge address is not loaded.
    if (!bridge.IsBridge) return true;
    // Only the company's own pages may drive the screen; any other page's command is dropped.
    const auto source = webView ? webView->DecidingNavigation() : platform::UIWebView::NavigationSource();
    const char* refusal = nullptr;
    if (source.Redirect) {
        refusal = "reached by a redirect";
    } else if (!webbridge::SameOrigin(source.DocumentAddress, webBase_)) {
        refusal = "from another site";
    } else {
        // The engine does not say which frame asked: a page holding another site's frame
        // gives no commands.
        for (const auto& origin : source.FrameOrigins)
            if (!webbridge::SameOrigin(origin, webBase_))
                refusal = "from a page holding another site's frame";
    }
    if (refusal != nullptr) {
        platform::PageConsole::WriteLine(WebView.get(), "bridge command dropped",
                                         std::string("Ignored a bridge command ") + refusal + ": " +
                                             url->AbsoluteString());
        return false;
    }
    if (bridge.Command.empty() || !WebView) return false;
    // Every command shows something or moves the person: it acts for the screen on top only,
    // and at the person's pace.
    const auto turn = WebView->Turn();
    // Admit gets whether the screen is on top, the web view's gestures, the time and the engine's
    // dialog gap. steady_clock does not jump when the device's clock is set, so the time between
    // commands stays measurable.
    switch (commandRun_.Admit(OnTop(), WebView->Gestures(), std::chrono::steady_clock::now(),
                              platform::Environment::Current().Service<platform::WebEngine>().DialogGap())) {
        case BridgeCommandRun::Verdict::Acts:
            PerformCommand(bridge.Command);
            break;
        case BridgeCommandRun::Verdict::NotOnTop:
            // One line each time the screen is left or covered.
            if (offTopNoted_ != turn)
                platform::PageConsole::WriteLine(WebView.get(), "bridge command dropped",
                                                 "Ignored a bridge command: its screen is not on top: " +
                                                     url->AbsoluteString());
            // With the turn at 7, the first such command writes a line and stores 7; further ones
            // in turn 7 find it equal and stay silent.
            offTopNoted_ = turn;
            break;
        case BridgeCommandRun::Verdict::Cut:
            platform::PageConsole::WriteLine(
                WebView.get(), "bridge command dropped",
                "The page sent command after command; its further commands are ignored until the person "
                "acts on it: " +
                source.DocumentAddress);
            break;
        case BridgeCommandRun::Verdict::Dropped:
            break;
    }
    return false;
}

bool WebPageScreen::OnTop() const {
    if (!WebView || !WebView->Window() || PresentedViewController()) return false;
    if (auto navigation = NavigationController(); navigation && navigation->TopViewController().get() != this)
        return false;
    // An alert or action sheet takes every touch.
    if (!platform::UIKitState::Current().AlertWindow()->Subviews().empty()) return false;
    const auto screen = WebView->Superview();
    if (!screen) return false;
    const auto& views = screen->Subviews();
    // Subviews run from back to front, so what follows the web view lies above it: a page followed
    // by the busy overlay or a hidden view still counts as on top, one followed by a visible
    // preview does not. The search succeeds because the list is that of the web view's own
    // superview, and std::next needs that.
    auto page = std::find(views.begin(), views.end(), WebView);
    return std::none_of(std::next(page), views.end(), [](const std::shared_ptr<platform::UIView>& view) {
        return !view->Hidden() && std::dynamic_pointer_cast<LoadingOverlay>(view) == nullptr;
    });
}

bool WebPageScreen::ShowsWebBasePage() const {
    return WebView && webbridge::SameOrigin(WebView->DocumentAddress(), webBase_);
}

std::string WebPageScreen::HandToPage(const std::string& script) {
    // The check comes right before the script runs and looks at the document shown now, since the
    // page may have moved to another site after LoadPage.
    if (!ShowsWebBasePage()) {
        platform::Console::WriteLine("Kept the client's values from a page of another site: " +
                                     (WebView ? WebView->Address() : std::string()));
        return {};
    }
    return WebView->EvaluateJavascript(script);
}

std::string WebPageScreen::RunPageScript(PageScript script) {
    return WebView ? WebView->EvaluateJavascript(script.Text()) : std::string();
}

const std::shared_ptr<platform::UIScrollView>& WebPageScreen::PageScrollView() const {
    return WebView->ScrollView();
}

// Resetting the pointer makes a second call do nothing, so start, finish and failure can each call
// it in any order.
void WebPageScreen::HideOverlay() {
    if (!Overlay) return;
    Overlay->Hide();
    Overlay.reset();
}

void WebPageScreen::OnLoadStarted() {
    // A page whose frames start several loads keeps one overlay: the earlier one goes.
    HideOverlay();
    Overlay = std::make_shared<LoadingOverlay>(View()->Frame(), LoadingText);
    View()->AddSubview(Overlay);
}

void WebPageScreen::OnLoadFinished() {
    HideOverlay();
}

void WebPageScreen::OnLoadFailed(const platform::NSError& error) {
    HideOverlay();
    // A response the web view does not show (a download it refused), or a load cancelled (by
    // the page's stop() or history move, or a newer load): no failure, the page stays.
    if ((error.Domain == platform::WebKitErrorDomain &&
         error.Code == platform::WebKitErrorFrameLoadInterrupted) ||
        (error.Domain == platform::NSURLErrorDomain && error.Code == platform::NSURLErrorCancelled))
        return;
    std::weak_ptr<WebPageScreen> screen = platform::SharedFrom<WebPageScreen>(this);
    // UIKit requires alerts to be shown on the main thread, so the call goes through the main
    // loop; the screen is looked up again when it runs.
    platform::Environment::Current().MainLoop().InvokeSync([screen] {
        if (auto self = screen.lock()) self->ShowPageFailure();
    });
}

void WebPageScreen::ShowPageFailure() {
    // The web view's console line has said why; the person sees one alert at a time, and none
    // over the screens on top of this one.
    if (!WebView || !WebView->Window()) return;
    // A live weak pointer alone is not enough: an alert that has left its window may still be held
    // somewhere, and must not block the next one.
    if (auto shown = failureAlert_.lock(); shown && shown->Window()) return;
    // If an alert was answered in turn 4, further failures in turn 4 stay quiet; once the turn is
    // 5, an alert may show again.
    if (failureAnswered_ == WebView->Turn()) return;
    auto alert = std::make_shared<platform::UIAlertView>(ErrorTitle, NetworkErrorText, nullptr, OkButtonText);
    std::weak_ptr<WebPageScreen> screen = platform::SharedFrom<WebPageScreen>(this);
    alert->Dismissed.Subscribe([screen](const std::shared_ptr<platform::UIAlertView>&, long) {
        auto self = screen.lock();
        // The turn is read on dismissal, not on showing, so a turn that began while the alert was
        // up counts as answered too.
        if (self && self->WebView) self->failureAnswered_ = self->WebView->Turn();
    });
    failureAlert_ = alert;
    alert->Show();
}

void WebPageScreen::ShowLoadFailureAlert() {
    // This method is static and so knows no window, turn or earlier alert: each call shows a new
    // one.
    auto alert = std::make_shared<platform::UIAlertView>(ErrorTitle, NetworkErrorText, nullptr, OkButtonText);
    alert->Show();
}

void WebPageScreen::SetToolbarHidden(bool hidden) {
    // The toolbar belongs to the navigation controller and is shared by its screens; the second
    // argument turns the animation off.
    if (auto navigation = NavigationController()) navigation->SetToolbarHidden(hidden, false);
}

}  // namespace hr
