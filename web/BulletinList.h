#pragma once

#include "web/WebPageScreen.h"

namespace hr {

// The bulletins tab: the company's bulletin list; the page's open command shows the chosen one.
class BulletinList : public WebPageScreen {
  public:
    BulletinList() = default;
    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_BulletinList"; }

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;

  protected:
    void PerformCommand(const std::string& command) override;
};

}  // namespace hr
