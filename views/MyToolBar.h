#pragma once

#include "platform/ui/UIToolbar.h"

namespace hr {

// A toolbar that draws no background, so its buttons stand on whatever is behind it.
class MyToolBar : public platform::UIToolbar {
  public:
    static constexpr const char* ExportedName = "Zerakmoor_MyToolBar";

    using UIToolbar::UIToolbar;

    static void Register();

    void Draw(platform::CGRect rect) override;
    std::string ExportedClassName() const override { return ExportedName; }
};

}  // namespace hr
