#pragma once

#include <functional>
#include <memory>

#include "platform/core/NSObject.h"

namespace platform {

class UIView;

// Recognises a gesture on the view it is added to and runs its action.
class UIGestureRecognizer : public NSObject {
  public:
    explicit UIGestureRecognizer(std::function<void()> action = {}) : action_(std::move(action)) {}

    // Adds one more action; all run in the order they were added.
    void AddTarget(std::function<void()> action) { extraActions_.push_back(std::move(action)); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    // The view it is attached to, if any.
    std::shared_ptr<UIView> View() const;

  protected:
    friend class UIDriver;
    // What a recognised gesture does: the actions run, when enabled.
    void Recognized();

  private:
    friend class UIView;
    std::function<void()> action_;
    std::vector<std::function<void()>> extraActions_;
    bool enabled_ = true;
    UIView* view_ = nullptr;  // set and cleared by the view
};

}  // namespace platform
