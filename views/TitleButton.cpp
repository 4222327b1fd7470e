/*
 * Splits the button's content rectangle into a picture strip and a title strip below it, both
 * computed from the same ratio so that they meet without overlap.
 */
#include "views/TitleButton.h"

#include <memory>

namespace hr {

using namespace platform;

TitleButton::TitleButton() : UIButton(UIButtonType::Custom) {
    TitleLabel()->SetFont(UIFont::SystemFontOfSize(15));
    TitleLabel()->SetTextAlignment(UITextAlignment::Center);
    ImageView()->SetContentMode(UIViewContentMode::ScaleAspectFit);
}

void TitleButton::Register() {
    ClassRegistry::Register(ExportedName, [] { return std::make_shared<TitleButton>(); });
}

CGRect TitleButton::ImageRectForContentRect(CGRect contentRect) const {
    return {0, 0, contentRect.Width(), contentRect.Height() * imageRatio_};
}

// At a content height of 100 the title starts at about 70 and is about 30 high.
CGRect TitleButton::TitleRectForContentRect(CGRect contentRect) const {
    return {0, contentRect.Height() * imageRatio_, contentRect.Width(),
            contentRect.Height() * (1 - imageRatio_)};
}

}  // namespace hr
