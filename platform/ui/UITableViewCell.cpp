/*
 * Builds a table row and lays it out beside its accessory. The constructor creates the labels and
 * image view inside the content view, with a detail label depending on the style. LayoutSubviews
 * first takes the accessory's space off the width, then shares the rest between image and labels.
 * Selection and highlight are plain flags that PrepareForReuse clears.
 */
#include "platform/ui/UITableViewCell.h"

#include <algorithm>

namespace platform {

namespace {
constexpr CGFloat Margin = 15;
constexpr CGFloat AccessoryWidth = 33;
}  // namespace

UITableViewCell::UITableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UIView(CGRect(0, 0, 320, 44)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    contentView_ = std::make_shared<UIView>(Bounds());
    imageView_ = std::make_shared<UIImageView>();
    textLabel_ = std::make_shared<UILabel>();
    contentView_->AddSubview(imageView_);
    contentView_->AddSubview(textLabel_);
    // In the default style detailTextLabel_ stays null, so layout and Describe test it before use.
    if (style != UITableViewCellStyle::Default) {
        detailTextLabel_ = std::make_shared<UILabel>();
        if (style == UITableViewCellStyle::Value1) {
            detailTextLabel_->SetTextColor(UIColor::Gray());
            detailTextLabel_->SetTextAlignment(UITextAlignment::Right);
        }
        contentView_->AddSubview(detailTextLabel_);
    }
    AddSubview(contentView_);
}

void UITableViewCell::SetAccessoryView(std::shared_ptr<UIView> view) {
    // The old view is detached only while it still sits in this cell; it may have been given
    // another parent since.
    if (accessoryView_ && accessoryView_->Superview().get() == this) accessoryView_->RemoveFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) AddSubview(accessoryView_);
    SetNeedsLayout();
}

// The animated argument is ignored; the flag changes at once.
void UITableViewCell::SetSelected(bool selected, bool) {
    selected_ = selected;
}

void UITableViewCell::SetHighlighted(bool highlighted, bool) {
    highlighted_ = highlighted;
}

// Text, image and accessory stay as the last row left them, so the source has to set them again on
// a dequeued cell.
void UITableViewCell::PrepareForReuse() {
    selected_ = false;
    highlighted_ = false;
}

void UITableViewCell::LayoutSubviews() {
    const CGRect bounds = Bounds();
    CGFloat contentWidth = bounds.Width();
    if (accessoryView_) {
        // The accessory view keeps the size it came with. In a 320 by 44 cell, a 20 by 20 view
        // goes to x = 320 - 15 - 20 = 285 and y = 12, and the content ends 5 points before it, at
        // 280.
        const CGSize size = accessoryView_->Frame().Size;
        accessoryView_->SetFrame({bounds.Width() - Margin - size.Width, (bounds.Height() - size.Height) / 2,
                                  size.Width, size.Height});
        contentWidth = accessoryView_->Frame().X() - 5;
    } else if (accessory_ != UITableViewCellAccessory::None) {
        // An accessory type has no view here, only reserved width: 320 leaves 287 for the content.
        contentWidth -= AccessoryWidth;
    }
    // A cell narrower than its accessory would give a negative width, hence the floor at zero.
    contentView_->SetFrame({0, 0, std::max(0.0, contentWidth), bounds.Height()});
    const CGFloat height = bounds.Height();
    CGFloat x = Margin;
    if (imageView_->Image()) {
        const CGSize size = imageView_->Image()->Size();
        imageView_->SetFrame({x, (height - size.Height) / 2, size.Width, size.Height});
        x += size.Width + Margin;
    }
    const CGFloat lineHeight = textLabel_->Font().LineHeight();
    // With a content width of 280 and no image, x is 15 and the labels get 280 - 15 - 15 = 250.
    const CGFloat available = std::max(0.0, contentWidth - x - Margin);
    if (style_ == UITableViewCellStyle::Subtitle && detailTextLabel_) {
        // The two lines meet at the middle of the cell, the title ending where the detail starts.
        textLabel_->SetFrame({x, height / 2 - lineHeight, available, lineHeight});
        detailTextLabel_->SetFrame({x, height / 2, available, detailTextLabel_->Font().LineHeight()});
    } else if (detailTextLabel_) {
        // Value1 and Value2 split the space in equal halves on one line; 250 gives 125 to each
        // label.
        textLabel_->SetFrame({x, (height - lineHeight) / 2, available / 2, lineHeight});
        detailTextLabel_->SetFrame({x + available / 2, (height - lineHeight) / 2, available / 2, lineHeight});
    } else {
        textLabel_->SetFrame({x, (height - lineHeight) / 2, available, lineHeight});
    }
}

UIViewDescription UITableViewCell::Describe() const {
    auto description = UIView::Describe();
    description.Kind = "cell";
    description.Listed = true;
    description.Text = textLabel_->Text();
    if (detailTextLabel_ && !detailTextLabel_->Text().empty())
        description.Detail = "detail " + UIViewDescription::Quote(detailTextLabel_->Text());
    // An accessory view takes the place of the accessory type, so the type is then not reported.
    if (!accessoryView_) {
        switch (accessory_) {
            case UITableViewCellAccessory::Checkmark:
                description.State.push_back("checkmark");
                break;
            case UITableViewCellAccessory::DisclosureIndicator:
                description.State.push_back("disclosure");
                break;
            case UITableViewCellAccessory::DetailDisclosureButton:
                description.State.push_back("detail disclosure");
                break;
            case UITableViewCellAccessory::None:
                break;
        }
    }
    if (selected_) description.State.push_back("selected");
    return description;
}

std::vector<std::shared_ptr<UIView>> UITableViewCell::DriverChildren() const {
    std::vector<std::shared_ptr<UIView>> children;
    // Skips the labels and image view the cell made itself. Views added to the content view come
    // first, then the cell's other direct subviews, the accessory view among them.
    for (const auto& view : contentView_->Subviews())
        if (view != textLabel_ && view != detailTextLabel_ && view != imageView_) children.push_back(view);
    for (const auto& view : Subviews())
        if (view != contentView_) children.push_back(view);
    return children;
}

}  // namespace platform
