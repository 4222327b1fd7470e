#pragma once

#include "web/WebPageScreen.h"

namespace hr {

// The user's salary slips; the page's open command shows the chosen slip.
class SalaryList : public WebPageScreen {
  public:
    SalaryList() = default;
    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_SalaryList"; }

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;

  protected:
    void PerformCommand(const std::string& command) override;
};

}  // namespace hr
