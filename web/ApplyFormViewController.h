#pragma once

#include "web/ZerakUIViewController.h"

namespace hr {

// A new form: a form page of the company web server; its title comes from the opener.
class ApplyFormViewController : public ZerakUIViewController {
  public:
    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_ApplyFormViewController"; }

    void ViewWillAppear(bool animated) override;
};

}  // namespace hr
