#pragma once

#include <functional>
#include <string>

#include "platform/ui/UIButton.h"

namespace platform {

// A button of an alert or action sheet: knows its index; a tap hands the index to its owner.
// Alerts and sheets create these; client code works with button indices.
class UIAlertButton : public UIButton {
  public:
    UIAlertButton(long index, std::string title, std::string role, std::function<void(long)> tapped);

    long Index() const { return index_; }
    UIViewDescription Describe() const override;

  protected:
    void PerformTap() override;

  private:
    long index_;
    std::string role_;
    std::function<void(long)> tapped_;
};

}  // namespace platform
