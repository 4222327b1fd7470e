/*
 * Puts banners into a window and takes them away by tap, by timer or by HideAll. Each entry of
 * shown_ ties a view to its timer and callbacks. Tap and timer both end in Dismiss, which finds
 * the entry by the view's address and drops it before any callback, so whichever comes first wins
 * and the other finds nothing.
 */
#include "platform/ui/UIMessageBannerManager.h"

#include <algorithm>
#include <chrono>

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIKitState.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UIWindow.h"

namespace platform {

UIMessageBannerManager::UIMessageBannerManager(Environment& env) : env_(env) {}

UIMessageBannerManager& UIMessageBannerManager::SharedInstance() {
    return Environment::Current().Service<UIMessageBannerManager>();
}

void UIMessageBannerManager::ShowMessage(const std::string& title, const std::string& text,
                                         UIMessageBannerKind kind, std::optional<double> displaySeconds,
                                         std::function<void()> onDismissed, std::function<void()> onTapped) {
    auto application = env_.Service<UIKitState>().Application();
    auto window = application->KeyWindow();
    if (!window) {
        const auto windows = application->Windows();
        if (windows.empty()) return;
        window = windows.front();
    }
    // A negative time counts as zero: -2 gives a timer of 0 seconds. No value gives the default.
    const double seconds = std::max(0.0, displaySeconds.value_or(DefaultDisplaySeconds));
    const auto displayTime = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
    auto& loop = env_.MainLoop();
    auto view = std::make_shared<UIMessageBannerView>(window->Bounds().Width(), title, text, kind,
                                                      loop.GetClock().Now() + displayTime);
    // Only compared, never dereferenced. A shared pointer in the view's own recognizer would make
    // the view keep itself alive.
    const UIMessageBannerView* key = view.get();
    view->AddGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([this, key] { Dismiss(key, false, true); }));
    window->AddSubview(view);
    const auto timer = loop.AddTimer(displayTime, false, [this, key] { Dismiss(key, true, false); });
    shown_.push_back({std::move(view), timer, std::move(onDismissed), std::move(onTapped)});
}

void UIMessageBannerManager::Dismiss(const UIMessageBannerView* view, bool fade, bool tapped) {
    auto it =
        std::find_if(shown_.begin(), shown_.end(), [view](const auto& s) { return s.view.get() == view; });
    if (it == shown_.end()) return;
    // Off the list before any callback, which may show or hide banners itself.
    Shown banner = std::move(*it);
    shown_.erase(it);
    // After a tap the timer is still pending.
    env_.MainLoop().CancelTimer(banner.timer);
    if (tapped && banner.onTapped) banner.onTapped();
    if (fade) {
        // The completion's copy keeps the view alive until the fade has ended, as the list no
        // longer holds it.
        auto faded = banner.view;
        UIView::Animate(
            FadeSeconds, [&faded] { faded->SetAlpha(0); }, [faded] { faded->RemoveFromSuperview(); });
    } else {
        banner.view->RemoveFromSuperview();
    }
    // Follows the start of a fade; it is not tied to the fade's completion.
    if (banner.onDismissed) banner.onDismissed();
}

void UIMessageBannerManager::HideAll() {
    // Taken off the list first, so banners shown by the callbacks below stay up.
    auto banners = std::move(shown_);
    shown_.clear();
    for (auto& banner : banners) {
        env_.MainLoop().CancelTimer(banner.timer);
        banner.view->RemoveFromSuperview();
    }
    // A second loop, so every view is gone before the first callback runs. onTapped is not called
    // here.
    for (auto& banner : banners)
        if (banner.onDismissed) banner.onDismissed();
}

std::vector<std::shared_ptr<UIMessageBannerView>> UIMessageBannerManager::Banners() const {
    std::vector<std::shared_ptr<UIMessageBannerView>> views;
    for (const auto& banner : shown_) views.push_back(banner.view);
    return views;
}

}  // namespace platform
