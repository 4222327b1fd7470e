/*
 * Centres a running spinner in the frame given at construction and prepares a label that stays
 * outside the view tree. Positions are computed once from that frame; after that the autoresizing
 * masks keep things in place. Hide fades the view and, when the animation completes, detaches it
 * from its superview.
 */
#include "views/LoadingOverlay.h"

#include "platform/ui/SharedFrom.h"

namespace hr {

using namespace platform;

LoadingOverlay::LoadingOverlay(CGRect frame, const std::string& text) : UIView(frame) {
    SetBackgroundColor(UIColor::Clear());
    SetAutoresizingMask(UIViewAutoresizing::FlexibleDimensions);

    const CGFloat width = Frame().Width();
    const CGFloat height = Frame().Height();
    const CGFloat labelHeight = 22;
    const CGFloat labelWidth = width - 20;
    const CGFloat centerX = width / 2;
    const CGFloat centerY = height / 2;

    spinner_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::WhiteLarge);
    spinner_->SetColor(UIColor::Black());
    const CGSize spinnerSize = spinner_->Frame().Size;
    // A frame is set by its corner, so half the spinner's own size is taken off the centre.
    spinner_->SetFrame({centerX - spinnerSize.Width / 2, centerY - spinnerSize.Height / 2, spinnerSize.Width,
                        spinnerSize.Height});
    spinner_->SetAutoresizingMask(UIViewAutoresizing::FlexibleMargins);
    AddSubview(spinner_);
    spinner_->StartAnimating();

    // With a 320 x 480 frame the label is 300 wide and starts at x 10, y 260.
    label_ =
        std::make_shared<UILabel>(CGRect(centerX - labelWidth / 2, centerY + 20, labelWidth, labelHeight));
    label_->SetBackgroundColor(UIColor::Clear());
    label_->SetTextColor(UIColor::Black());
    label_->SetText(text);
    label_->SetTextAlignment(UITextAlignment::Center);
    label_->SetAutoresizingMask(UIViewAutoresizing::FlexibleMargins);
}

void LoadingOverlay::Register() {
    ClassRegistry::Register(ExportedName, [] { return std::make_shared<LoadingOverlay>(CGRect(), ""); });
}

void LoadingOverlay::Hide() {
    // The completion keeps the overlay alive until it has left its superview.
    auto self = SharedFrom<LoadingOverlay>(this);
    UIView::Animate(
        FadeSeconds, [this] { SetAlpha(0); },
        [self] {
            // Without a shared owner self is null, and the overlay fades but stays in its
            // superview.
            if (self) self->RemoveFromSuperview();
        });
}

UIViewDescription LoadingOverlay::Describe() const {
    UIViewDescription description;
    // The overlay shows a spinner only: its label's text is not seen.
    description.Kind = "busy";
    return description;
}

}  // namespace hr
