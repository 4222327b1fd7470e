/*
 * Builds a banner from its texts and kind, and describes it with the time it has left. The
 * constructor measures the text at the width between the side insets and makes the banner tall
 * enough to hold it. Title and text are kept in the labels alone, so Title(), Text() and Describe
 * read them back from there.
 */
#include "platform/ui/UIMessageBannerView.h"

#include <algorithm>

#include "platform/core/Environment.h"

namespace platform {
namespace {
// Room for the status bar above the title.
constexpr CGFloat TopInset = 20;
constexpr CGFloat SideInset = 10;
constexpr CGFloat BannerTitleHeight = 20;
constexpr CGFloat BottomInset = 8;
}  // namespace

UIMessageBannerView::UIMessageBannerView(CGFloat width, std::string title, std::string text,
                                         UIMessageBannerKind kind, TimePoint hidesAt)
    : UIView(CGRect(0, 0, width, MinimumHeight)), kind_(kind), hidesAt_(hidesAt) {
    // A width of 320 leaves 300; a width under 20 gives 0 instead of a negative size.
    const CGFloat textWidth = std::max<CGFloat>(0, width - 2 * SideInset);
    titleLabel_ = std::make_shared<UILabel>(CGRect(SideInset, TopInset, textWidth, BannerTitleHeight));
    titleLabel_->SetFont(UIFont::BoldSystemFontOfSize(15));
    titleLabel_->SetTextColor(UIColor::White());
    titleLabel_->SetText(std::move(title));

    textLabel_ = std::make_shared<UILabel>();
    textLabel_->SetFont(UIFont::SystemFontOfSize(12));
    textLabel_->SetTextColor(UIColor::White());
    // Lifts the label's default limit of one line.
    textLabel_->SetLines(0);
    // Measured here because the text is moved into the label below.
    const CGSize textSize = textLabel_->Font().SizeOfText(text, {textWidth, UIFont::Unlimited});
    textLabel_->SetFrame({SideInset, TopInset + BannerTitleHeight, textWidth, textSize.Height});
    textLabel_->SetText(std::move(text));

    // Replaces the height given to UIView above. Text 15 high needs 20 + 20 + 15 + 8 = 63, so the
    // minimum of 64 holds; text 30 high gives 78.
    SetFrame(
        {0, 0, width, std::max(MinimumHeight, TopInset + BannerTitleHeight + textSize.Height + BottomInset)});
    SetBackgroundColor(ColorOfKind(kind));
    SetAutoresizingMask(UIViewAutoresizing::FlexibleWidth);
    AddSubview(titleLabel_);
    AddSubview(textLabel_);
}

UIColor UIMessageBannerView::ColorOfKind(UIMessageBannerKind kind) {
    switch (kind) {
        case UIMessageBannerKind::Error:
            return UIColor::FromRGBA(204, 51, 51, 235);
        case UIMessageBannerKind::Success:
            return UIColor::FromRGBA(51, 153, 76, 235);
        case UIMessageBannerKind::Information:
            // Shares the colour below with values outside the enum.
            break;
    }
    return UIColor::FromRGBA(51, 102, 204, 235);
}

std::string UIMessageBannerView::NameOfKind(UIMessageBannerKind kind) {
    switch (kind) {
        case UIMessageBannerKind::Error:
            return "error";
        case UIMessageBannerKind::Success:
            return "success";
        case UIMessageBannerKind::Information:
            return "information";
    }
    // Reached only by a value outside the enum: 7 gives "kind 7".
    return "kind " + std::to_string(static_cast<int>(kind));
}

UIViewDescription UIMessageBannerView::Describe() const {
    // Starts from an empty description rather than UIView::Describe(), so only what is set here
    // appears.
    UIViewDescription description;
    description.Kind = "banner";
    description.Text = Text();
    if (!Title().empty()) description.Detail = "title " + UIViewDescription::Quote(Title()) + ", ";
    // With no environment there is no clock to ask; the hiding time stands in and the time left
    // comes out as zero.
    const TimePoint now = Environment::HasCurrent() ? Environment::Current().GetClock().Now() : hidesAt_;
    description.Detail += UIViewDescription::TimeLeft(hidesAt_ - now);
    description.State.push_back(NameOfKind(kind_));
    description.Transient = true;
    return description;
}

}  // namespace platform
