#pragma once

#include <memory>
#include <string>

#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

namespace platform {

enum class UITableViewCellStyle { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
enum class UITableViewCellAccessory {
    None = 0,
    DisclosureIndicator = 1,
    DetailDisclosureButton = 2,
    Checkmark = 3
};
enum class UITableViewCellSelectionStyle { None = 0, Blue = 1, Gray = 2, Default = 3 };

// A row of a table: a text label, a detail label (none in the default style; at the right
// in the value-1 style), an image, and an accessory type or accessory view at the right.
class UITableViewCell : public UIView {
  public:
    UITableViewCell(UITableViewCellStyle style, std::string reuseIdentifier);

    UITableViewCellStyle Style() const { return style_; }
    const std::string& ReuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<UILabel>& TextLabel() const { return textLabel_; }
    // Null in the default style.
    const std::shared_ptr<UILabel>& DetailTextLabel() const { return detailTextLabel_; }
    const std::shared_ptr<UIImageView>& ImageView() const { return imageView_; }
    const std::shared_ptr<UIView>& ContentView() const { return contentView_; }

    UITableViewCellAccessory Accessory() const { return accessory_; }
    void SetAccessory(UITableViewCellAccessory accessory) { accessory_ = accessory; }
    // Shown instead of the accessory type when set.
    const std::shared_ptr<UIView>& AccessoryView() const { return accessoryView_; }
    void SetAccessoryView(std::shared_ptr<UIView> view);

    bool Selected() const { return selected_; }
    void SetSelected(bool selected, bool animated = false);
    bool Highlighted() const { return highlighted_; }
    void SetHighlighted(bool highlighted, bool animated = false);
    UITableViewCellSelectionStyle SelectionStyle() const { return selectionStyle_; }
    void SetSelectionStyle(UITableViewCellSelectionStyle style) { selectionStyle_ = style; }

    // Called when the table hands the cell out again; clears selection and highlight.
    virtual void PrepareForReuse();

    void LayoutSubviews() override;
    UIViewDescription Describe() const override;
    // The accessory view and what the cell's user put into the content view.
    std::vector<std::shared_ptr<UIView>> DriverChildren() const override;

  private:
    UITableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UILabel> textLabel_;
    std::shared_ptr<UILabel> detailTextLabel_;
    std::shared_ptr<UIImageView> imageView_;
    UITableViewCellAccessory accessory_ = UITableViewCellAccessory::None;
    std::shared_ptr<UIView> accessoryView_;
    bool selected_ = false;
    bool highlighted_ = false;
    UITableViewCellSelectionStyle selectionStyle_ = UITableViewCellSelectionStyle::Default;
};

}  // namespace platform
