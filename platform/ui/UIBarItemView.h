#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIControl.h"

namespace platform {

// The tappable view a bar makes for one of its items (a bar button item, the back button,
// a tab). Bars create these; client code works with the items.
class UIBarItemView : public UIControl {
  public:
    // For a bar button item: a tap on an enabled item raises its Clicked.
    explicit UIBarItemView(const std::shared_ptr<UIBarButtonItem>& item);
    // For a button that is no bar button item: kind, live text and state, and the tap's action.
    UIBarItemView(std::string kind, std::function<std::string()> text,
                  std::function<std::vector<std::string>()> state, std::function<void()> action);

    std::shared_ptr<UIBarButtonItem> Item() const { return item_.lock(); }
    // A fixed detail of its printed line (a tab's index), for the second constructor's buttons.
    void SetDetail(std::string detail) { detail_ = std::move(detail); }

    UIViewDescription Describe() const override;

  protected:
    void PerformTap() override;

  private:
    std::weak_ptr<UIBarButtonItem> item_;
    std::string kind_;
    std::function<std::string()> text_;
    std::function<std::vector<std::string>()> state_;
    std::function<void()> action_;
    std::string detail_;
};

}  // namespace platform
