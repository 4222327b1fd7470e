#pragma once

#include <memory>

#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

namespace platform {

// The title above (header) or below (footer) a section of a table.
class UITableViewHeaderFooterView : public UIView {
  public:
    explicit UITableViewHeaderFooterView(bool footer);

    const std::shared_ptr<UILabel>& TextLabel() const { return textLabel_; }
    bool IsFooter() const { return footer_; }

    void LayoutSubviews() override;
    UIViewDescription Describe() const override;
    std::vector<std::shared_ptr<UIView>> DriverChildren() const override { return {}; }

  private:
    bool footer_;
    std::shared_ptr<UILabel> textLabel_;
};

}  // namespace platform
