#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Environment.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/UIMessageBannerView.h"

namespace platform {

// The message-banner facility of the running platform: shows a title and a text in a banner
// of a given kind across the top of the key window for a display time on the run loop's
// clock, and hides all banners. Banners are not queued: each shows at once, a newer one
// above the older. A tap on a banner dismisses it. Main thread only.
class UIMessageBannerManager {
  public:
    static constexpr double DefaultDisplaySeconds = 3.0;
    // The fade when the display time runs out.
    static constexpr double FadeSeconds = 0.2;

    explicit UIMessageBannerManager(Environment& env);
    UIMessageBannerManager(const UIMessageBannerManager&) = delete;
    UIMessageBannerManager& operator=(const UIMessageBannerManager&) = delete;

    // The instance of Environment::Current().
    static UIMessageBannerManager& SharedInstance();

    // Shows the banner in the key window (else the first window; nothing without a window).
    // onDismissed runs when the banner leaves, however it leaves; onTapped when a person taps
    // it, before it leaves.
    void ShowMessage(const std::string& title, const std::string& text, UIMessageBannerKind kind,
                     std::optional<double> displaySeconds = std::nullopt,
                     std::function<void()> onDismissed = {}, std::function<void()> onTapped = {});
    // Removes every banner on show at once.
    void HideAll();

    // The banners on show, the oldest first.
    std::vector<std::shared_ptr<UIMessageBannerView>> Banners() const;

  private:
    struct Shown {
        std::shared_ptr<UIMessageBannerView> view;
        RunLoop::TimerId timer;
        std::function<void()> onDismissed;
        std::function<void()> onTapped;
    };

    void Dismiss(const UIMessageBannerView* view, bool fade, bool tapped);

    Environment& env_;
    std::vector<Shown> shown_;
};

}  // namespace platform
