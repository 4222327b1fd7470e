#pragma once

#include "web/WebPageScreen.h"

namespace hr {

// The bulletin last chosen on the list; every navigation of its page loads.
class BulletinDetail : public WebPageScreen {
  public:
    BulletinDetail() = default;
    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_BulletinDetail"; }

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
};

}  // namespace hr
