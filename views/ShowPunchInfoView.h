#pragma once

#include <memory>

#include "platform/ui/UIButton.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"

namespace hr {

// The card the punch screen lays over itself after a punch: the success picture, which
// hides itself after 6 s or at the first touch, or the failure picture with a button whose
// action the owner wires (a new scan). Main thread only.
class ShowPunchInfoView : public platform::UIControl {
  public:
    static constexpr double HideAfterSeconds = 6.0;
    static constexpr double FadeSeconds = 0.5;

    ShowPunchInfoView();

    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_ShowPunchInfoView"; }

    void Show(bool ok);
    void Hide();
    void OnTouched();
    void OnHideTimer();

    std::shared_ptr<platform::UIImageView> SuccessImageView;
    std::shared_ptr<platform::UIImageView> FailureImageView;
    std::shared_ptr<platform::UIButton> RetryButton;

    platform::UIViewDescription Describe() const override;
};

}  // namespace hr
