#include "platform/ui/UIImageView.h"

namespace platform {

UIImageView::UIImageView() {
    SetUserInteractionEnabled(false);
}

UIImageView::UIImageView(CGRect frame) : UIView(frame) {
    SetUserInteractionEnabled(false);
}

UIImageView::UIImageView(std::shared_ptr<UIImage> image)
    : UIView(CGRect({0, 0}, image ? image->Size() : CGSize{})), image_(std::move(image)) {
    SetUserInteractionEnabled(false);
}

CGSize UIImageView::SizeThatFits(CGSize size) const {
    return image_ ? image_->Size() : size;
}

UIViewDescription UIImageView::Describe() const {
    auto description = UIView::Describe();
    description.Kind = "image";
    description.Listed = true;
    if (image_ && !image_->FileName().empty())
        description.Detail = "file " + UIViewDescription::Quote(image_->FileName());
    if (!image_) description.State.push_back("empty");
    return description;
}

}  // namespace platform
