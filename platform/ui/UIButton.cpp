/*
 * Keeps a button's title, colour and images per control state and lays its label and image view
 * out side by side. The setters for title, colour and image store the value and run UpdateContent,
 * which copies the current state's values into the two subviews and asks for layout. StateChanged
 * takes the same path when a flag changes. LayoutSubviews fills the subviews again and places them
 * through the overridable rectangle methods, and Describe reports the same current values.
 */
#include "platform/ui/UIButton.h"

#include <algorithm>

namespace platform {

UIButton::UIButton(UIButtonType type) : type_(type) {
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->SetFont(UIFont::SystemFontOfSize(15));
    titleLabel_->SetTextAlignment(UITextAlignment::Center);
    imageView_ = std::make_shared<UIImageView>();
    AddSubview(imageView_);
    AddSubview(titleLabel_);
    // Both subviews must exist by now, because ApplyContent dereferences them without a check.
    UpdateContent();
}

UIButton::UIButton(CGRect frame) : UIButton(UIButtonType::Custom) {
    SetFrame(frame);
}

template <typename T>
T UIButton::ForState(const std::map<std::uint32_t, T>& values, UIControlState state, T fallback) {
    // Looks up the exact bit combination first. Highlighted with Selected is 1 | 4 = 5, so without
    // an entry under 5 the lookup goes to Normal (0), even when Selected alone has a value. A
    // stored empty title or null image counts as a value and hides the normal one.
    auto it = values.find(static_cast<std::uint32_t>(state));
    if (it != values.end()) return it->second;
    it = values.find(static_cast<std::uint32_t>(UIControlState::Normal));
    return it != values.end() ? it->second : fallback;
}

void UIButton::SetTitle(std::string title, UIControlState state) {
    titles_[static_cast<std::uint32_t>(state)] = std::move(title);
    UpdateContent();
}

std::string UIButton::Title(UIControlState state) const {
    return ForState<std::string>(titles_, state, {});
}

void UIButton::SetTitleColor(const UIColor& color, UIControlState state) {
    titleColors_[static_cast<std::uint32_t>(state)] = color;
    UpdateContent();
}

UIColor UIButton::TitleColor(UIControlState state) const {
    const UIColor fallback = type_ == UIButtonType::Custom ? UIColor::White() : UIColor(0, 122 / 255.0, 1, 1);
    return ForState<UIColor>(titleColors_, state, fallback);
}

void UIButton::SetImage(std::shared_ptr<UIImage> image, UIControlState state) {
    images_[static_cast<std::uint32_t>(state)] = std::move(image);
    UpdateContent();
}

std::shared_ptr<UIImage> UIButton::ImageForState(UIControlState state) const {
    return ForState<std::shared_ptr<UIImage>>(images_, state, nullptr);
}

void UIButton::SetBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state) {
    backgroundImages_[static_cast<std::uint32_t>(state)] = std::move(image);
}

std::shared_ptr<UIImage> UIButton::BackgroundImageForState(UIControlState state) const {
    return ForState<std::shared_ptr<UIImage>>(backgroundImages_, state, nullptr);
}

void UIButton::SetContentEdgeInsets(UIEdgeInsets insets) {
    contentInsets_ = insets;
    SetNeedsLayout();
}

void UIButton::ApplyContent() {
    titleLabel_->SetText(CurrentTitle());
    titleLabel_->SetTextColor(TitleColor(State()));
    imageView_->SetImage(CurrentImage());
}

void UIButton::UpdateContent() {
    ApplyContent();
    SetNeedsLayout();
}

CGSize UIButton::TitleSize() const {
    const auto text = CurrentTitle();
    if (text.empty()) return {0, 0};
    return {titleLabel_->Font().WidthOfText(text), titleLabel_->Font().LineHeight()};
}

CGSize UIButton::ImageSize() const {
    const auto image = CurrentImage();
    return image ? image->Size() : CGSize{0, 0};
}

CGRect UIButton::ContentRectForBounds(CGRect bounds) const {
    return contentInsets_.InsetRect(bounds);
}

CGRect UIButton::ImageRectForContentRect(CGRect content) const {
    const CGSize image = ImageSize();
    const CGSize title = TitleSize();
    // The title gets the width the image leaves, at least 0. With content 100 wide from x 0, an
    // image of 20 and a title of 50, total is 70 and the image starts at 50 - 35 = 15. A title of
    // 200 is cut to 80 and the image starts at 0.
    const CGFloat total = image.Width + std::min(title.Width, std::max(0.0, content.Width() - image.Width));
    const CGFloat x = content.GetMidX() - total / 2;
    return {x, content.GetMidY() - image.Height / 2, image.Width, image.Height};
}

CGRect UIButton::TitleRectForContentRect(CGRect content) const {
    const CGSize image = ImageSize();
    const CGSize title = TitleSize();
    const CGFloat width = std::min(title.Width, std::max(0.0, content.Width() - image.Width));
    // The same group start as for the image, moved right by the image's width: 50 - 70 / 2 + 20 =
    // 35 in the first case there. Both methods must keep the same sums, or image and title no
    // longer meet.
    const CGFloat x = content.GetMidX() - (image.Width + width) / 2 + image.Width;
    return {x, content.GetMidY() - title.Height / 2, width, title.Height};
}

void UIButton::LayoutSubviews() {
    // ApplyContent and not UpdateContent, which would ask for another layout from within this one.
    ApplyContent();
    const CGRect content = ContentRectForBounds(Bounds());
    imageView_->SetFrame(ImageRectForContentRect(content));
    titleLabel_->SetFrame(TitleRectForContentRect(content));
}

CGSize UIButton::SizeThatFits(CGSize) const {
    const CGSize image = ImageSize();
    const CGSize title = TitleSize();
    // Ignores the offered size and asks for the full title width, which the layout may shorten.
    return {image.Width + title.Width + contentInsets_.Left + contentInsets_.Right,
            std::max(image.Height, title.Height) + contentInsets_.Top + contentInsets_.Bottom};
}

UIViewDescription UIButton::Describe() const {
    auto description = UIControl::Describe();
    description.Kind = "button";
    description.Text = CurrentTitle();
    if (auto image = CurrentImage(); image && !image->FileName().empty()) {
        description.Detail = "image " + UIViewDescription::Quote(image->FileName());
        // The driver matches names against ImageName, so it is filled in when no title can serve.
        if (description.Text.empty()) description.ImageName = image->FileName();
    } else if (auto background = BackgroundImageForState(State());
               description.Text.empty() && !image && background && !background->FileName().empty()) {
        // Nothing else shows on it: a person knows it by its picture.
        description.Detail = "background image " + UIViewDescription::Quote(background->FileName());
        description.ImageName = background->FileName();
    }
    return description;
}

std::vector<std::shared_ptr<UIView>> UIButton::DriverChildren() const {
    std::vector<std::shared_ptr<UIView>> children;
    for (const auto& subview : Subviews())
        if (subview != titleLabel_ && subview != imageView_) children.push_back(subview);
    return children;
}

}  // namespace platform
