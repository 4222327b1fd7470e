#pragma once

#include "platform/ui/UIViewController.h"

namespace hr {

// A screen whose view comes from its interface file; it shows the navigation bar and its title.
class MemoViewController : public platform::UIViewController {
  public:
    MemoViewController();
    static void Register();
    std::string ExportedClassName() const override { return "MemoViewController"; }

    void ViewWillAppear(bool animated) override;
};

}  // namespace hr
