#pragma once

#include <memory>

#include "web/WebPageScreen.h"

namespace hr {

class AppDelegate;

// The items waiting for the user's approval. The page opens a phone-number change, a form or a
// business trip to approve; every appearance and the refresh button refresh the list.
class QueryToApprovalViewController : public WebPageScreen {
  public:
    QueryToApprovalViewController() = default;
    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_QueryToApprovalViewController"; }

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void DidReceiveMemoryWarning() override;

    // The bridge decision of this page: the scheme is compared in any letter case.
    bool HandleApprovalCommand(const std::shared_ptr<platform::UIWebView>& webView,
                               const platform::NSUrlRequest& request, platform::UIWebViewNavigationType type);
    void OnRefreshClicked();

    std::shared_ptr<AppDelegate> App;

  protected:
    void PerformCommand(const std::string& command) override;
    bool DecideLoad(const std::shared_ptr<platform::UIWebView>& webView,
                    const platform::NSUrlRequest& request, platform::UIWebViewNavigationType type) override {
        return HandleApprovalCommand(webView, request, type);
    }

  private:
    void OpenPhoneChange();
    void OpenForm();
    void OpenTripApproval();
    void Push(const std::shared_ptr<platform::UIViewController>& screen);
};

}  // namespace hr
