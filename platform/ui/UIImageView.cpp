#include "platform/ui/UIImageView.h"

#include <algorithm>
#include <string>

namespace platform {

namespace {

constexpr const char* DataPictureName = "picture";

}  // namespace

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
    if (image_ && !image_->FileName().empty()) {
        description.Detail = "file " + UIViewDescription::Quote(image_->FileName());
        // A picture that takes a tap is named by its file, as a button that shows only one.
        const auto& state = description.State;
        if (std::find(state.begin(), state.end(), "tappable") != state.end())
            description.ImageName = image_->FileName();
    } else if (image_) {
        // A picture made in code or read from data: its size says which one shows, and one
        // that takes a tap answers to the word the line shows for it.
        const auto size = image_->Size();
        description.Detail = std::string(DataPictureName) + " " +
                             std::to_string(static_cast<int>(size.Width)) + " x " +
                             std::to_string(static_cast<int>(size.Height));
        const auto& state = description.State;
        if (std::find(state.begin(), state.end(), "tappable") != state.end())
            description.ImageName = DataPictureName;
    }
    if (!image_) description.State.push_back("empty");
    return description;
}

}  // namespace platform
