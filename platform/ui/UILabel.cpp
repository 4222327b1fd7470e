/*
 * Measures a label's text from its font and describes the label with that text; both constructors
 * turn touches off.
 */
#include "platform/ui/UILabel.h"

#include <algorithm>

namespace platform {

UILabel::UILabel() {
    SetUserInteractionEnabled(false);
}

UILabel::UILabel(CGRect frame) : UIView(frame) {
    SetUserInteractionEnabled(false);
}

CGSize UILabel::SizeThatFits(CGSize) const {
    if (text_.empty()) return {0, 0};
    auto lines = font_.LinesOfText(text_, UIFont::Unlimited);
    // With lines_ at 2 and five lines of text, the size is the wider of the first two by twice the
    // line height.
    if (lines_ > 0 && lines.size() > static_cast<std::size_t>(lines_))
        lines.resize(static_cast<std::size_t>(lines_));
    CGFloat width = 0;
    for (const auto& line : lines) width = std::max(width, font_.WidthOfText(line));
    return {width, font_.LineHeight() * static_cast<CGFloat>(lines.size())};
}

UIViewDescription UILabel::Describe() const {
    auto description = UIView::Describe();
    description.Kind = "label";
    description.Listed = true;
    description.Text = text_;
    return description;
}

}  // namespace platform
