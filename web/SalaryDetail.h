#pragma once

#include <string>

#include "web/WebPageScreen.h"

namespace hr {

// One salary slip; the list sets the slip's key, which is handed to every page that loads.
class SalaryDetail : public WebPageScreen {
  public:
    SalaryDetail() = default;
    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_SalaryDetail"; }

    std::string SalaryKey;

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void OnLoadFinished() override;
};

}  // namespace hr
