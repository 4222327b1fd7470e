#pragma once

#include "web/WebPageScreen.h"

namespace hr {

// The user's leave balance page; every navigation loads, no bridge.
class LeaveInfoDetailViewController : public WebPageScreen {
  public:
    LeaveInfoDetailViewController() = default;
    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_LeaveInfoDetailViewController"; }

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
};

}  // namespace hr
