#pragma once

#include "web/WebPageScreen.h"

namespace hr {

// The trip cancellation page; its back command returns to the trip history.
class TripCancel : public WebPageScreen {
  public:
    TripCancel() = default;
    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_TripCancel"; }

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void DidReceiveMemoryWarning() override;

  protected:
    void PerformCommand(const std::string& command) override;
};

}  // namespace hr
