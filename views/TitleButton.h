#pragma once

#include "platform/ui/UIButton.h"

namespace hr {

// A square menu button: its picture in the upper 70 % of the content rectangle and its
// title in the lower 30 %, both over the full width.
class TitleButton : public platform::UIButton {
  public:
    static constexpr const char* ExportedName = "Zerakmoor_TitleButton";

    TitleButton();

    static void Register();

    // Share of the content height given to the image (a single-precision 0.7).
    platform::CGFloat ImageRatio() const { return imageRatio_; }

    platform::CGRect ImageRectForContentRect(platform::CGRect contentRect) const override;
    platform::CGRect TitleRectForContentRect(platform::CGRect contentRect) const override;
    std::string ExportedClassName() const override { return ExportedName; }

  private:
    platform::CGFloat imageRatio_ = static_cast<platform::CGFloat>(0.7f);
};

}  // namespace hr
