#pragma once

#include <string>

#include "platform/ui/UIFont.h"
#include "platform/ui/UITextAlignment.h"
#include "platform/ui/UIView.h"

namespace platform {

// Read-only text. Takes no touches unless user interaction is turned on.
class UILabel : public UIView {
  public:
    UILabel();
    explicit UILabel(CGRect frame);

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    const UIFont& Font() const { return font_; }
    void SetFont(const UIFont& font) { font_ = font; }
    UIColor TextColor() const { return textColor_; }
    void SetTextColor(const UIColor& color) { textColor_ = color; }
    UITextAlignment TextAlignment() const { return alignment_; }
    void SetTextAlignment(UITextAlignment alignment) { alignment_ = alignment; }
    // Maximum number of lines; 0 means no limit.
    int Lines() const { return lines_; }
    void SetLines(int lines) { lines_ = lines; }
    UIColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(const UIColor& color) { shadowColor_ = color; }
    CGSize ShadowOffset() const { return shadowOffset_; }
    void SetShadowOffset(CGSize offset) { shadowOffset_ = offset; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    // The size of the text in the font: broken at line breaks only, limited to Lines().
    CGSize SizeThatFits(CGSize size) const override;
    UIViewDescription Describe() const override;

  private:
    std::string text_;
    UIFont font_ = UIFont::SystemFontOfSize(17);
    UIColor textColor_ = UIColor::Black();
    UITextAlignment alignment_ = UITextAlignment::Left;
    int lines_ = 1;
    UIColor shadowColor_ = UIColor::Clear();
    CGSize shadowOffset_{0, -1};
    bool enabled_ = true;
};

}  // namespace platform
