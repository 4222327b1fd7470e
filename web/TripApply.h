#pragma once

#include "web/WebPageScreen.h"

namespace hr {

// The trip application page; its back command returns to the trip history.
class TripApply : public WebPageScreen {
  public:
    TripApply() = default;
    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_TripApply"; }

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    void DidReceiveMemoryWarning() override;

  protected:
    void PerformCommand(const std::string& command) override;
};

}  // namespace hr
