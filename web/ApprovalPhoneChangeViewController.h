#pragma once


#include <string>

#include "web/ZerakUIViewController.h"

namespace hr {

// A phone-number change to approve: the 14 values of the list row go to the page after every
// page load.
class ApprovalPhoneChangeViewController : public ZerakUIViewController {
  public:
    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_ApprovalPhoneChangeViewController"; }

    void ViewWillAppear(bool animated) override;
    void PageLoaded() override;

    std::string Value1, Value2, Value3, Value4, Value5, Value6, Value7, Value8, Value9, Value10, Value11, Value12,
        Value13, Value14;
};

}  // namespace hr
