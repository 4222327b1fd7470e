#pragma once

#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextAlignment.h"

namespace platform {

// Scrollable, editable multi-line text. Its content size follows the text: the wrapped
// lines plus 8 points above and below, within the width less 5 points at each side.
class UITextView : public UIScrollView {
  public:
    using TextViewEvent = Event<const std::shared_ptr<UITextView>&>;

    UITextView() = default;
    explicit UITextView(CGRect frame) : UIScrollView(frame) {}

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    const UIFont& Font() const { return font_; }
    void SetFont(const UIFont& font);
    UIColor TextColor() const { return textColor_; }
    void SetTextColor(const UIColor& color) { textColor_ = color; }
    UITextAlignment TextAlignment() const { return alignment_; }
    void SetTextAlignment(UITextAlignment alignment) { alignment_ = alignment; }
    bool Editable() const { return editable_; }
    void SetEditable(bool editable) { editable_ = editable; }

    TextViewEvent Started;  // editing began
    TextViewEvent Changed;  // the user changed the text
    TextViewEvent Ended;    // editing ended

    bool CanBecomeFirstResponder() const override { return editable_; }
    void LayoutSubviews() override { UpdateContentSize(); }
    UIViewDescription Describe() const override;

  protected:
    friend class UIDriver;
    void FirstResponderChanged(bool isFirstResponder) override;
    // Typing replaces the text; one change.
    void TypeText(const std::string& text);

  private:
    void UpdateContentSize();

    std::string text_;
    UIFont font_ = UIFont::SystemFontOfSize(12);
    UIColor textColor_ = UIColor::Black();
    UITextAlignment alignment_ = UITextAlignment::Left;
    bool editable_ = true;
};

}  // namespace platform
