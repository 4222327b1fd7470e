#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/UIControl.h"
#include "platform/ui/UIEdgeInsets.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace platform {

enum class UIButtonType {
    Custom = 0,
    System = 1,
    DetailDisclosure = 2,
    InfoLight = 3,
    InfoDark = 4,
    ContactAdd = 5
};

// A button with a title, title colour, image and background image per control state; a
// state without its own value shows the normal state's. The title label and image view are
// placed by TitleRectForContentRect and ImageRectForContentRect, which subclasses may override.
class UIButton : public UIControl {
  public:
    explicit UIButton(UIButtonType type = UIButtonType::Custom);
    explicit UIButton(CGRect frame);

    UIButtonType ButtonType() const { return type_; }

    void SetTitle(std::string title, UIControlState state);
    std::string Title(UIControlState state) const;
    std::string CurrentTitle() const { return Title(State()); }
    void SetTitleColor(const UIColor& color, UIControlState state);
    UIColor TitleColor(UIControlState state) const;
    void SetImage(std::shared_ptr<UIImage> image, UIControlState state);
    std::shared_ptr<UIImage> ImageForState(UIControlState state) const;
    std::shared_ptr<UIImage> CurrentImage() const { return ImageForState(State()); }
    void SetBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state);
    std::shared_ptr<UIImage> BackgroundImageForState(UIControlState state) const;

    const std::shared_ptr<UILabel>& TitleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIImageView>& ImageView() const { return imageView_; }
    UIEdgeInsets ContentEdgeInsets() const { return contentInsets_; }
    void SetContentEdgeInsets(UIEdgeInsets insets);

    // Layout queries: the content rectangle is the bounds less the content insets; by
    // default image and title sit side by side, centred as a group.
    virtual CGRect ContentRectForBounds(CGRect bounds) const;
    virtual CGRect TitleRectForContentRect(CGRect contentRect) const;
    virtual CGRect ImageRectForContentRect(CGRect contentRect) const;

    void LayoutSubviews() override;
    CGSize SizeThatFits(CGSize size) const override;
    UIViewDescription Describe() const override;
    // The title label and image view are part of the button's own line.
    std::vector<std::shared_ptr<UIView>> DriverChildren() const override;

  protected:
    void StateChanged() override { UpdateContent(); }

  private:
    template <typename T>
    static T ForState(const std::map<std::uint32_t, T>& values, UIControlState state, T fallback);
    void ApplyContent();
    void UpdateContent();
    CGSize TitleSize() const;
    CGSize ImageSize() const;

    UIButtonType type_;
    std::map<std::uint32_t, std::string> titles_;
    std::map<std::uint32_t, UIColor> titleColors_;
    std::map<std::uint32_t, std::shared_ptr<UIImage>> images_;
    std::map<std::uint32_t, std::shared_ptr<UIImage>> backgroundImages_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIImageView> imageView_;
    UIEdgeInsets contentInsets_;
};

}  // namespace platform
