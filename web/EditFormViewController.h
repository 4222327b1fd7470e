#pragma once

#include "web/FormInfo.h"
#include "web/ZerakUIViewController.h"

namespace hr {

// An existing form: the list row's values go to the page as JSON after every page load.
class EditFormViewController : public ZerakUIViewController {
  public:
    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_EditFormViewController"; }

    void ViewWillAppear(bool animated) override;
    void PageLoaded() override;

    hr::FormInfo FormInfo;
};

}  // namespace hr
