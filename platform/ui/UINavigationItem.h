#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/NSObject.h"
#include "platform/ui/UIBarButtonItem.h"

namespace platform {

// What a screen shows in the navigation bar while it is on top: the title, the left and
// right items, and the back item screens pushed above it show.
class UINavigationItem : public NSObject {
  public:
    explicit UINavigationItem(std::string title = {}) : title_(std::move(title)) {}

    // Raised after every change, so the bar that shows the item follows it.
    Event<> Changed;

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title);
    // Shown as the back button of the screens pushed above this one.
    const std::shared_ptr<UIBarButtonItem>& BackBarButtonItem() const { return backItem_; }
    void SetBackBarButtonItem(std::shared_ptr<UIBarButtonItem> item);
    const std::shared_ptr<UIBarButtonItem>& LeftBarButtonItem() const { return leftItem_; }
    void SetLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool animated = false);
    std::shared_ptr<UIBarButtonItem> RightBarButtonItem() const;
    void SetRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool animated = false);
    const std::vector<std::shared_ptr<UIBarButtonItem>>& RightBarButtonItems() const { return rightItems_; }
    void SetRightBarButtonItems(std::vector<std::shared_ptr<UIBarButtonItem>> items, bool animated = false);
    bool HidesBackButton() const { return hidesBackButton_; }
    void SetHidesBackButton(bool hides, bool animated = false);

  private:
    std::string title_;
    std::shared_ptr<UIBarButtonItem> backItem_;
    std::shared_ptr<UIBarButtonItem> leftItem_;
    std::vector<std::shared_ptr<UIBarButtonItem>> rightItems_;
    bool hidesBackButton_ = false;
};

}  // namespace platform
