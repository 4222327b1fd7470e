#pragma once

#include "web/ZerakUIViewController.h"

namespace hr {

// A business trip to approve; its title comes from the opener.
class ApprovalTrip : public ZerakUIViewController {
  public:
    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_ApprovalTrip"; }

    void ViewWillAppear(bool animated) override;
};

}  // namespace hr
