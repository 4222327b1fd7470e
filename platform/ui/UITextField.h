#pragma once

#include <memory>
#include <string>

#include "platform/ui/UIControl.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UITextAlignment.h"

namespace platform {

enum class UITextFieldViewMode { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };
enum class UITextBorderStyle { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };

// One line of editable text. Becoming first responder raises EditingDidBegin, resigning
// raises EditingDidEnd; the return key raises EditingDidEndOnExit and, when anything handles
// that event, the field then resigns. Setting the text in code raises nothing.
class UITextField : public UIControl {
  public:
    UITextField() = default;
    explicit UITextField(CGRect frame) : UIControl(frame) {}

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    const std::string& Placeholder() const { return placeholder_; }
    void SetPlaceholder(std::string placeholder) { placeholder_ = std::move(placeholder); }
    const UIFont& Font() const { return font_; }
    void SetFont(const UIFont& font) { font_ = font; }
    UIColor TextColor() const { return textColor_; }
    void SetTextColor(const UIColor& color) { textColor_ = color; }
    UITextAlignment TextAlignment() const { return alignment_; }
    void SetTextAlignment(UITextAlignment alignment) { alignment_ = alignment; }
    bool SecureTextEntry() const { return secure_; }
    void SetSecureTextEntry(bool secure) { secure_ = secure; }
    UITextBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(UITextBorderStyle style) { borderStyle_ = style; }
    const std::shared_ptr<UIImage>& Background() const { return background_; }
    void SetBackground(std::shared_ptr<UIImage> image) { background_ = std::move(image); }

    // Side views stand inside the field by their view modes. One view given as both left
    // and right view can stand in one place only: the side placed last takes it.
    const std::shared_ptr<UIView>& LeftView() const { return leftView_; }
    void SetLeftView(std::shared_ptr<UIView> view);
    UITextFieldViewMode LeftViewMode() const { return leftMode_; }
    void SetLeftViewMode(UITextFieldViewMode mode);
    const std::shared_ptr<UIView>& RightView() const { return rightView_; }
    void SetRightView(std::shared_ptr<UIView> view);
    UITextFieldViewMode RightViewMode() const { return rightMode_; }
    void SetRightViewMode(UITextFieldViewMode mode);

    bool IsEditing() const { return IsFirstResponder(); }
    bool CanBecomeFirstResponder() const override { return Enabled(); }

    void LayoutSubviews() override;
    UIViewDescription Describe() const override;
    // Side views belong to the field's own line.
    std::vector<std::shared_ptr<UIView>> DriverChildren() const override { return {}; }

  protected:
    friend class UIDriver;
    // A tap gives the field the keyboard.
    void PerformTap() override;
    void FirstResponderChanged(bool isFirstResponder) override;
    // Typing: the text goes in as one edit (one EditingChanged), as a paste does.
    void InsertText(const std::string& text);
    void DeleteAll();
    void PressReturn();

  private:
    void UpdateSideViews();
    static bool Shows(UITextFieldViewMode mode, bool editing);

    std::string text_;
    std::string placeholder_;
    UIFont font_ = UIFont::SystemFontOfSize(17);
    UIColor textColor_ = UIColor::Black();
    UITextAlignment alignment_ = UITextAlignment::Left;
    bool secure_ = false;
    UITextBorderStyle borderStyle_ = UITextBorderStyle::None;
    std::shared_ptr<UIImage> background_;
    std::shared_ptr<UIView> leftView_;
    std::shared_ptr<UIView> rightView_;
    UITextFieldViewMode leftMode_ = UITextFieldViewMode::Never;
    UITextFieldViewMode rightMode_ = UITextFieldViewMode::Never;
};

}  // namespace platform
