#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/ui/UIAlertViewDelegate.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIView.h"

namespace platform {

enum class UIAlertViewStyle {
    Default = 0,
    SecureTextInput = 1,
    PlainTextInput = 2,
    LoginAndPasswordInput = 3
};

// A modal alert: title, message, buttons and, by its style, text fields. The cancel button
// (when given) has index 0 and the other buttons follow in order. Shown above every window;
// while shown it takes every touch. A person's tap on a button runs the delegate's Clicked,
// then the Clicked event, then closes the alert (Dismissed).
class UIAlertView : public UIView {
  public:
    using ButtonEvent = Event<const std::shared_ptr<UIAlertView>&, long>;
    static constexpr long NoButton = -1;

    // An empty cancel title means no cancel button.
    UIAlertView(std::string title, std::string message, std::shared_ptr<UIAlertViewDelegate> delegate,
                std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});

    ButtonEvent Clicked;
    ButtonEvent Dismissed;

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::string& Message() const { return message_; }
    void SetMessage(std::string message) { message_ = std::move(message); }
    const std::shared_ptr<UIAlertViewDelegate>& Delegate() const { return delegate_; }
    void SetDelegate(std::shared_ptr<UIAlertViewDelegate> delegate) { delegate_ = std::move(delegate); }
    UIAlertViewStyle AlertViewStyle() const { return style_; }
    void SetAlertViewStyle(UIAlertViewStyle style);

    // Returns the new button's index.
    long AddButton(std::string title);
    long ButtonCount() const { return static_cast<long>(buttons_.size()); }
    // Throws std::out_of_range for an index without a button.
    const std::string& ButtonTitle(long index) const;
    long CancelButtonIndex() const { return cancelIndex_; }
    void SetCancelButtonIndex(long index) { cancelIndex_ = index; }
    long FirstOtherButtonIndex() const;
    // The style's fields: one for the text input styles, two for login and password. Throws
    // std::out_of_range when the style has no such field.
    std::shared_ptr<UITextField> GetTextField(long index) const;

    // Showing an alert already on show does nothing.
    void Show();
    bool Visible() const;
    // Closes the alert as if that button was chosen, without Clicked.
    void DismissWithClickedButtonIndex(long index, bool animated);

    UIViewDescription Describe() const override;

  private:
    void Rebuild();
    void ButtonTapped(long index);

    std::string title_;
    std::string message_;
    std::shared_ptr<UIAlertViewDelegate> delegate_;
    UIAlertViewStyle style_ = UIAlertViewStyle::Default;
    std::vector<std::string> buttons_;
    long cancelIndex_ = NoButton;
    std::vector<std::shared_ptr<UITextField>> fields_;
};

}  // namespace platform
