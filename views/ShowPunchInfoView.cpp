/*
 * Builds a full-screen card with a success picture, a failure picture and a retry button, hidden
 * until Show picks what to display. A success card ends by itself: a touch or the timer leads to
 * Hide, which fades the card and then takes it out of its superview. A failure card stays until
 * its owner calls Hide.
 */
#include "views/ShowPunchInfoView.h"

#include <chrono>

#include "platform/core/Environment.h"
#include "platform/core/NSObject.h"
#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIScreen.h"
#include "views/ViewTexts.h"

namespace hr {

using namespace platform;

ShowPunchInfoView::ShowPunchInfoView() {
    SetBackgroundColor(UIColor::FromRGB(229, 229, 229));
    SetAutoresizingMask(UIViewAutoresizing::FlexibleDimensions);
    SetHidden(true);

    SuccessImageView = std::make_shared<UIImageView>(UIImage::FromFile(PunchSuccessImage));
    SuccessImageView->SetFrame({100, 120, 120, 100});
    SuccessImageView->SetContentMode(UIViewContentMode::ScaleAspectFill);
    FailureImageView = std::make_shared<UIImageView>(UIImage::FromFile(PunchFailureImage));
    FailureImageView->SetFrame({100, 120, 120, 100});
    FailureImageView->SetContentMode(UIViewContentMode::ScaleAspectFill);
    AddSubview(SuccessImageView);
    AddSubview(FailureImageView);

    RetryButton = std::make_shared<UIButton>(UIButtonType::System);
    RetryButton->SetFrame({20, 280, 280, 40});
    RetryButton->SetBackgroundColor(UIColor::FromRGB(255, 119, 0));
    RetryButton->SetTitleColor(UIColor::White(), UIControlState::Normal);
    RetryButton->SetTitle(RetryButtonTitle, UIControlState::Normal);
    RetryButton->TitleLabel()->SetFont(UIFont::SystemFontOfSize(22));
    AddSubview(RetryButton);
}

void ShowPunchInfoView::Register() {
    ClassRegistry::Register("Zerakmoor_ShowPunchInfoView",
                            [] { return std::make_shared<ShowPunchInfoView>(); });
}

void ShowPunchInfoView::Show(bool ok) {
    SetHidden(false);
    SetFrame(UIScreen::MainScreen()->Bounds());
    // Both pictures share one frame, so exactly one of them may be visible at a time.
    SuccessImageView->SetHidden(!ok);
    FailureImageView->SetHidden(ok);
    RetryButton->SetHidden(ok);
    if (!ok) return;
    // The card holds its own touch handler, so a strong pointer in it would be a cycle that keeps
    // the card alive for good.
    std::weak_ptr<ShowPunchInfoView> weak = SharedFrom<ShowPunchInfoView>(this);
    AddTarget(
        [weak](const std::shared_ptr<UIControl>&) {
            if (auto card = weak.lock()) card->OnTouched();
        },
        UIControlEvent::AllTouchEvents);
    // A touch does not cancel this timer. If the card is gone when it fires, the lock fails and
    // nothing happens.
    Environment::Current().MainLoop().AddTimer(
        std::chrono::duration_cast<Duration>(std::chrono::duration<double>(HideAfterSeconds)), false, [weak] {
            if (auto card = weak.lock()) card->OnHideTimer();
        });
}

void ShowPunchInfoView::Hide() {
    // The completion keeps the card alive until it has left its superview.
    auto self = SharedFrom<ShowPunchInfoView>(this);
    UIView::Animate(
        FadeSeconds, [this] { SetAlpha(0); },
        [self] {
            if (self) self->RemoveFromSuperview();
        });
}

void ShowPunchInfoView::OnTouched() {
    Hide();
}

void ShowPunchInfoView::OnHideTimer() {
    Hide();
}

UIViewDescription ShowPunchInfoView::Describe() const {
    UIViewDescription description = UIControl::Describe();
    description.Kind = "punch result card";
    // The failure picture's hidden flag doubles as the stored result, since Show sets it from ok;
    // a hidden card reports no text.
    if (!Hidden()) description.Text = FailureImageView->Hidden() ? "success" : "failure";
    description.State.clear();
    return description;
}

}  // namespace hr
