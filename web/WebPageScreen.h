#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/NSError.h"
#include "platform/core/NSUrlRequest.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWebView.h"
#include "web/BridgeCommandRun.h"

namespace platform {
class UIAlertView;
}

namespace hr {

class LoadingOverlay;

// A script of the screen's own: a text fixed when the program is built. The constructor runs
// only at compile time, so no value of the client or of a page can become one.
class PageScript {
  public:
    consteval PageScript(const char* text) : text_(text) {}
    const char* Text() const { return text_; }

  private:
    const char* text_;
};

// What every screen around a company web page shares: the web view, its page address, the
// busy overlay of the latest load, the load-failure alert, the bridge decision and the
// toolbar rules. A screen's own class says which variant it takes and what its commands do.
class WebPageScreen : public platform::UIViewController {
  public:
    enum class FrameRule {
        FullView,    // (0, 0, W, H)
        BaseScreen,  // (0, 0, W, H - 20)
        StatusBar,   // from system 7.0 (0, 0, W, H); before it (0, -20, W, H - 20)
    };

    std::shared_ptr<LoadingOverlay> Overlay;

    // The bridge decision: bridge addresses are never loaded; their command runs only when
    // the page that asked is of the web base address's scheme, host and port (and so is
    // every frame it loaded), no redirect led to the address, the screen is on top, and the
    // command comes at the person's pace (BridgeCommandRun).
    bool HandleWebCommand(const std::shared_ptr<platform::UIWebView>& webView, const platform::NSUrlRequest& request,
                          platform::UIWebViewNavigationType navigationType);
    void OnLoadStarted();
    virtual void OnLoadFinished();
    virtual void OnLoadFailed(const platform::NSError& error);

    // The load-failure alert (also shown for a page address that is not a valid URL).
    static void ShowLoadFailureAlert();
    // The load-failure alert for a failed load of the screen's page: at most one at a time,
    // none while the screen is not on top, and, once the person has answered one, none for
    // the page's own further failures until the person or the client acts on the page again,
    // so that the person can always answer once and leave.
    void ShowPageFailure();

  protected:
    // Tells this screen's page apart in the page console.
    const void* PageKey() const { return WebView.get(); }
    WebPageScreen() = default;

    // Configured style: white, scales pages to fit, scrolls; added to the view.
    void CreateWebView(FrameRule rule);
    // Plain style: engine defaults for background, scaling and scrolling; fills the view.
    void CreatePlainWebView();
    // Adds the screen's decision (DecideLoad) to the web view's.
    void AddBridge();
    // The decision whether the web view loads a request: the bridge's (HandleWebCommand),
    // unless a screen decides otherwise.
    virtual bool DecideLoad(const std::shared_ptr<platform::UIWebView>& webView,
                            const platform::NSUrlRequest& request,
                            platform::UIWebViewNavigationType navigationType) {
        return HandleWebCommand(webView, request, navigationType);
    }
    void SubscribeLoadEvents();
    // Loads the address; one that is not a valid URL shows the load-failure alert instead.
    // The web base address is the origin whose pages may send bridge commands.
    void LoadPage(const std::string& address, const std::string& webBaseAddress);
    // The command of an accepted bridge address; a screen without a bridge has none.
    virtual void PerformCommand(const std::string&) {}
    // The main frame shows a document of the web base address's origin.
    bool ShowsWebBasePage() const;
    // The person sees the screen's page: its view is on screen, its screen is the top of its
    // stack and presents none, and no alert, sheet or view of the screen (a preview) covers
    // it; the busy overlay does not count.
    bool OnTop() const;
    // Runs a script that hands the client's values to the page, only in a page of the web
    // base address's origin; elsewhere nothing runs and the answer is empty.
    std::string HandToPage(const std::string& script);
    // Runs one of the screen's own scripts in the page shown (a read, a refresh, a switch of
    // the page's view) and returns its answer: the page's word, read as untrusted text.
    std::string RunPageScript(PageScript script);
    // The web view as a view among the screen's views (layout only: its scripts run through
    // RunPageScript and HandToPage).
    std::shared_ptr<platform::UIView> PageView() const { return WebView; }
    const std::shared_ptr<platform::UIScrollView>& PageScrollView() const;
    // The page address from its format: the base address as it stands, every further value
    // percent-encoded so that none can change the address's shape.
    static std::string PageAddress(const char* format, const std::string& webBaseAddress,
                                   const std::vector<std::string>& values);

    void SetToolbarHidden(bool hidden);

    void HideOverlay();

  private:
    // Tests reach the web view itself (its events, its scripts) through this.
    friend struct WebPageScreenAccess;

    std::shared_ptr<platform::UIWebView> WebView;
    std::string webBase_;
    std::weak_ptr<platform::UIAlertView> failureAlert_;
    // The web view's turn (UIWebView::Turn) in which the person answered the failure alert.
    std::optional<std::uint64_t> failureAnswered_;
    BridgeCommandRun commandRun_;
    // The web view's turn in which a command not on top was noted on the console.
    std::optional<std::uint64_t> offTopNoted_;
};

}  // namespace hr
