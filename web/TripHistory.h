#pragma once

#include <memory>

#include "platform/ui/UIButton.h"
#include "web/WebPageScreen.h"

namespace hr {

// The user's business trips. The add button opens the trip application; the page's cancel
// command opens the cancellation. Every appearance refreshes the list, so it is up to date
// when the user comes back.
class TripHistory : public WebPageScreen {
  public:
    TripHistory() = default;
    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_TripHistory"; }

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void DidReceiveMemoryWarning() override;

    void OnAddClicked();

    std::shared_ptr<platform::UIButton> AddButton;

  protected:
    void PerformCommand(const std::string& command) override;
};

}  // namespace hr
