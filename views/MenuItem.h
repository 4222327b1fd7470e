#pragma once

#include <optional>
#include <string>

#include "platform/ui/UIColor.h"
#include "platform/ui/UIControl.h"

namespace hr {

// One button of the menu grid.
struct MenuItem {
    // The button's image file in the application bundle; empty for none.
    std::string ImageFile;
    std::string Title;
    // Runs when the button is tapped (touch up inside), with the button as sender.
    platform::UIControl::Handler Action;
    // None keeps the button's own title colour.
    std::optional<platform::UIColor> TitleColor;
};

}  // namespace hr
