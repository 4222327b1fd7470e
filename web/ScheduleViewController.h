#pragma once

#include <memory>

#include "platform/ui/UIButton.h"
#include "web/WebPageScreen.h"

namespace hr {

// The user's work schedule page with a toggle button in the navigation bar that drives the
// page's view switch. The page may navigate anywhere: it has no bridge.
class ScheduleViewController : public WebPageScreen {
  public:
    ScheduleViewController() = default;
    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_ScheduleViewController"; }

    bool ShowingFirstImage = true;
    std::shared_ptr<platform::UIButton> SwitchButton;

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;

    bool HandleShouldStartLoad(const std::shared_ptr<platform::UIWebView>& webView,
                               const platform::NSUrlRequest& request, platform::UIWebViewNavigationType type);
    void OnLoadFailed(const platform::NSError& error) override;
    void OnSwitchClicked();

  protected:
    // The schedule has no bridge: its own decision takes the bridge's place.
    bool DecideLoad(const std::shared_ptr<platform::UIWebView>& webView,
                    const platform::NSUrlRequest& request, platform::UIWebViewNavigationType type) override {
        return HandleShouldStartLoad(webView, request, type);
    }
};

}  // namespace hr
