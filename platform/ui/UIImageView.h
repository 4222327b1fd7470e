#pragma once

#include <memory>

#include "platform/ui/UIImage.h"
#include "platform/ui/UIView.h"

namespace platform {

// Shows an image by its content mode. Takes no touches unless user interaction is turned on.
class UIImageView : public UIView {
  public:
    UIImageView();
    explicit UIImageView(CGRect frame);
    // Sized to the image.
    explicit UIImageView(std::shared_ptr<UIImage> image);

    const std::shared_ptr<UIImage>& Image() const { return image_; }
    void SetImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }

    CGSize SizeThatFits(CGSize size) const override;
    UIViewDescription Describe() const override;

  private:
    std::shared_ptr<UIImage> image_;
};

}  // namespace platform
