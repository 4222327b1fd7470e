#pragma once

#include <string>

#include "platform/ui/UIAlertViewDelegate.h"

namespace hr {

// An alert delegate whose first button leads to the approval list. Nothing creates it.
class ZerakUIAlertViewDelegate : public platform::UIAlertViewDelegate {
  public:
    std::string ExportedClassName() const override { return "Zerakmoor_ZerakUIAlertViewDelegate"; }

    static void Register();

    void Clicked(platform::UIAlertView& alertView, long buttonIndex) override;
};

}  // namespace hr
