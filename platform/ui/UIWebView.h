#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/NSError.h"
#include "platform/core/NSUrlRequest.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWebLoaderControl.h"
#include "platform/ui/UIWebViewNavigationType.h"

namespace platform {

class UIWebPageElement;
struct WebHeldRead;

// The error of a load the view ended itself: a response it does not show (a download).
inline constexpr const char* WebKitErrorDomain = "WebKitErrorDomain";
inline constexpr long WebKitErrorFrameLoadInterrupted = 102;
// A load the engine blocked itself (an address on a port it refuses): a failed load.
inline constexpr long WebKitErrorBlocked = 103;
// The error of a load cancelled before it ended (the page's own stop() or history move, or a
// newer load): no failure of the network or the server.
inline constexpr const char* NSURLErrorDomain = "NSURLErrorDomain";
inline constexpr long NSURLErrorCancelled = -999;

// A web page view on the real engine (WebKitGTK): a web view in an off-screen GTK window of
// the view's size, loading through the engine's own network stack and running the page's
// scripts. Engine events reach the view as steps of the main loop, never inside the call that
// caused them: the decision whether to load a request (should-start-load), then load started,
// finished or failed. A connection failure, an HTTP error status and the end of the page's
// process are failed loads (a page process that stops answering is ended); a load cancelled
// before it ended is NSURLErrorCancelled. The view saves no download, the engine opens no window,
// dialog or menu of its own, and the page's alert, confirm and prompt show as alert views
// (WebPageDialogs). Main thread only.
class UIWebView : public UIView {
  public:
    UIWebView();
    explicit UIWebView(CGRect frame);
    ~UIWebView() override;

    // Asks the should-start-load decision (navigation type Other) and loads when it allows.
    void LoadRequest(const NSUrlRequest& request);
    // The site the view is there for (an address of it, such as the web base address): its
    // pages' dialogs are titled with their host, any other page's with its whole origin (scheme,
    // host and port). Until it is set, every page's dialogs show its host.
    void SetHomeSite(const std::string& address);
    // Runs the script in the page and waits for its result, as the phone does: only the
    // engine's events run meanwhile. An error or an undefined or null result is the empty text,
    // and so is a script that outlasts the engine's evaluation limit; after one did, the
    // evaluations of the same step of the main loop (and any while a page dialog is open)
    // return the empty text at once.
    std::string EvaluateJavascript(const std::string& script);
    // The scripts evaluated so far, oldest first.
    const std::vector<std::string>& EvaluatedScripts() const { return evaluated_; }

    // The request of the page shown (or being loaded), from the engine's own address; null
    // before the first load or when the address is no NSUrl.
    std::shared_ptr<NSUrlRequest> Request() const;
    // The engine's address of the page shown (or being loaded).
    std::string Address() const;
    // The address of the document that the main frame shows, as the engine committed it;
    // empty before the first commit and after the page's process ended.
    const std::string& DocumentAddress() const;
    bool IsLoading() const;
    // Counts the turns of the person and the client on the view: a tap, typing or return on
    // the page, a load the client asks for, the view coming on screen. What the page does
    // between two turns (reloading, navigating, failing to load) is its own doing.
    std::uint64_t Turn() const;
    // Counts the person's own actions on the page: a tap, typing or return. What the page asks
    // of the client (a bridge command) is the person's wish only in answer to one.
    std::uint64_t Gestures() const { return gestures_; }
    // Counts what the view asked of its page and waited for: its scripts (the driver's and the
    // client's) and the turns of the page's tasks it awaited. A page busy in slices answers each
    // only after the slice it is in.
    std::uint64_t PageAsks() const;

    // Where a navigation comes from, as the engine saw it: the main frame's document, the
    // origins of the documents that frames of that page loaded, and whether a server's
    // redirect led to the address.
    struct NavigationSource {
        std::string DocumentAddress;
        std::set<std::string> FrameOrigins;
        bool Redirect = false;
    };
    // Inside the should-start-load decision, the source of the navigation decided, as noted
    // when the page asked; elsewhere, the page shown now.
    NavigationSource DecidingNavigation() const;

    UIWebLoaderControl ShouldStartLoad() const { return shouldStartLoad_; }
    void SetShouldStartLoad(UIWebLoaderControl decision) { shouldStartLoad_ = std::move(decision); }

    Event<const std::shared_ptr<UIWebView>&> LoadStarted;
    Event<const std::shared_ptr<UIWebView>&> LoadFinished;
    Event<const std::shared_ptr<UIWebView>&, const NSError&> LoadError;

    bool ScalesPageToFit() const { return scalesPageToFit_; }
    void SetScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }
    const std::shared_ptr<UIScrollView>& ScrollView() const { return scrollView_; }
    void SetBackgroundColor(const UIColor& color) override;

    void LayoutSubviews() override;
    void DidMoveToWindow() override;
    UIViewDescription Describe() const override;
    // Loading, or about to: a navigation waits for its decision or a requested load has yet
    // to start; or the requests that the load, the client or a person started (fetch,
    // XMLHttpRequest, images) are under way or their end has yet to reach the page's scripts
    // (WebResourceWatch). Not while a page dialog waits for its answer.
    std::optional<bool> PageLoading() const override { return Settling(); }
    // A new wait for the page begins: what the page has under way now (a stream, a request
    // chain, a load that never ends) is its own, and no longer awaited.
    void StartPageWait() override;
    // The page as a person reads it: title, its whole text, links, buttons, fields.
    std::vector<std::shared_ptr<UIView>> DriverChildren() const override;
    // A swipe scrolls the page itself, as the engine's own scrolling does.
    bool ScrollsContent() const override { return true; }
    void SwipeContent(CGPoint distance) override;
    // A tapped page field takes the keyboard: the view is first responder while it has it.
    bool CanBecomeFirstResponder() const override { return true; }

    // The actions of a page element of DriverChildren, through the page's DOM events.
    // Empty on success, else why not ("the page changed" ...).
    std::string ClickElement(const UIWebPageElement& element);
    std::string FillElement(const UIWebPageElement& element, const std::string& text);
    std::string PressReturnInElement(const UIWebPageElement& element);

    struct Impl;

  private:
    void Start();
    void SyncSize();
    bool Settling() const;
    // After a navigation's decision was answered: whether the answer lets it load.
    void NavigationAnswered(bool loads, const std::string& address);
    std::string RunDriverScript(const std::string& command);
    // Runs the driver's action on the page and lets the page take its next task, so that what
    // the action scheduled has reached the engine; within a person's command (UIPageReads) the
    // page is read after that turn, for the screen. The action's answer.
    std::string RunDriverAction(const std::string& action);
    // The page's read: the one kept, while it stands, else a new one.
    std::string ReadPage();
    // Keeps the page's read while it stands (within a person's command only).
    void KeepRead(std::string answer);
    // What stands now, for a read taken or kept.
    void Stamp(WebHeldRead& read) const;
    // `sent` runs once the script is on its way, before its answer is awaited.
    std::string Evaluate(const std::string& script, const char* world,
                         const std::function<void()>& sent = {});
    void Deliver(std::function<void(UIWebView&)> event);
    // The current load failed: its finish is no success, the console says why, LoadError.
    void Fail(const NSError& error);
    // Loads again the page lost when its process ended through another page's fault.
    void LoadLostPage();

    std::unique_ptr<Impl> impl_;
    std::shared_ptr<UIScrollView> scrollView_;
    UIWebLoaderControl shouldStartLoad_;
    bool scalesPageToFit_ = false;
    std::vector<std::string> evaluated_;
    std::optional<NavigationSource> deciding_;
    CGPoint pageOffset_;  // the page's scroll position as last read
    std::uint64_t gestures_ = 0;
    // Engine reports for the view and asks of its page, and the page's read kept.
    std::uint64_t reports_ = 0;
    std::uint64_t asks_ = 0;
    std::unique_ptr<WebHeldRead> heldRead_;

    friend struct Impl;
};

}  // namespace platform
