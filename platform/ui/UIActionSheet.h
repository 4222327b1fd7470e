#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/ui/UIView.h"

namespace platform {

// A modal choice of buttons that rises over a view. Built with titles, the destructive button
// (when given) comes first, the other buttons follow, the cancel button (when given) is last.
// Shown above every window; while shown it takes every touch. A person's tap on a button
// raises Clicked with its index, then closes the sheet (Dismissed). Removing the sheet from
// its superview takes it off the screen without a click.
class UIActionSheet : public UIView {
  public:
    using ButtonEvent = Event<const std::shared_ptr<UIActionSheet>&, long>;
    static constexpr long NoButton = -1;

    // Empty titles mean no such button.
    UIActionSheet(std::string title, std::string cancelButtonTitle = {},
                  std::string destructiveButtonTitle = {}, std::vector<std::string> otherButtonTitles = {});

    ButtonEvent Clicked;
    ButtonEvent Dismissed;

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    long AddButton(std::string title);
    long ButtonCount() const { return static_cast<long>(buttons_.size()); }
    // Throws std::out_of_range for an index without a button.
    const std::string& ButtonTitle(long index) const;
    long CancelButtonIndex() const { return cancelIndex_; }
    void SetCancelButtonIndex(long index) { cancelIndex_ = index; }
    long DestructiveButtonIndex() const { return destructiveIndex_; }
    void SetDestructiveButtonIndex(long index) { destructiveIndex_ = index; }

    // Shows the sheet for the view (over the whole screen); showing it again does nothing.
    void ShowInView(const std::shared_ptr<UIView>& view);
    bool Visible() const;
    // Closes the sheet as if that button was chosen, without Clicked.
    void DismissWithClickedButtonIndex(long index, bool animated);

    UIViewDescription Describe() const override;

  private:
    void Rebuild();
    void ButtonTapped(long index);

    std::string title_;
    std::vector<std::string> buttons_;
    long cancelIndex_ = NoButton;
    long destructiveIndex_ = NoButton;
};

}  // namespace platform
