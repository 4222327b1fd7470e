/*
 * Builds a text bubble, places it in the application's first window and fades it out later. Show
 * reads the duration, gravity, offsets and position once, so they must be set before it. A touch
 * and the timer both end in Hide, which changes only the bubble's alpha; Remove is what takes it
 * out of the window.
 */
#include "views/ToastView.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "platform/core/Environment.h"
#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"

namespace hr {

using namespace platform;

namespace {

// The bubble: a transient "toast" for the UI driver, its label part of that line.
class ToastButton : public UIButton {
  public:
    ToastButton(std::string text, TimePoint hidesAt) : text_(std::move(text)), hidesAt_(hidesAt) {}

    UIViewDescription Describe() const override {
        UIViewDescription description;
        description.Kind = "toast";
        description.Text = text_;
        // Computed at each call, so the time left shrinks as the clock runs.
        description.Detail = UIViewDescription::TimeLeft(hidesAt_ - Environment::Current().GetClock().Now());
        description.Transient = true;
        return description;
    }
    std::vector<std::shared_ptr<UIView>> DriverChildren() const override { return {}; }

  private:
    std::string text_;
    TimePoint hidesAt_;
};

}  // namespace

ToastView::ToastView(std::string text, std::int32_t durationMs) : text_(std::move(text)) {
    settings_.Duration = durationMs;
}

std::shared_ptr<ToastView> ToastView::SetGravity(ToastGravity gravity, std::int32_t left, std::int32_t top) {
    settings_.Gravity = gravity;
    offsetLeft_ = left;
    offsetTop_ = top;
    return SharedFrom<ToastView>(this);
}

void ToastView::Show() {
    auto self = SharedFrom<ToastView>(this);
    // Checked before anything is built, because the handler and the timer below both need a shared
    // pointer to this toast.
    if (!self) throw std::logic_error("a toast lives in a std::shared_ptr");
    auto& loop = Environment::Current().MainLoop();
    // A negative duration counts as zero; 1500 ms becomes 1.5 s.
    const auto delay = std::chrono::duration_cast<Duration>(
        std::chrono::duration<double>(std::max(0.0, settings_.DurationSeconds())));

    // The bubble gets the same delay as the timer, so its reported time left runs out when the
    // fade is due.
    button_ = std::make_shared<ToastButton>(text_, loop.GetClock().Now() + delay);
    const UIFont font = UIFont::SystemFontOfSize(FontSize);
    const CGSize textSize = font.SizeOfText(text_, MaximumTextSize);

    auto label = std::make_shared<UILabel>(CGRect(0, 0, textSize.Width + 5, textSize.Height + 5));
    label->SetBackgroundColor(UIColor::Clear());
    label->SetTextColor(UIColor::White());
    label->SetFont(font);
    label->SetText(text_);
    label->SetLines(0);
    label->SetShadowColor(UIColor::DarkGray());
    label->SetShadowOffset({1, 1});

    // A text measuring 100 by 20 gives a label of 105 by 25 and a bubble of 110 by 30, which
    // leaves 2.5 points on each side of the centred label.
    button_->SetFrame({0, 0, textSize.Width + 10, textSize.Height + 10});
    label->SetCenter({button_->Frame().Width() / 2, button_->Frame().Height() / 2});
    button_->AddSubview(label);
    button_->SetBackgroundColor(UIColor::Black().ColorWithAlpha(0.7));
    button_->Layer()->SetCornerRadius(4);

    const auto windows = UIApplication::SharedApplication()->Windows();
    if (windows.empty()) return;  // nowhere to stand
    const auto& window = windows.front();
    const CGRect frame = window->Frame();
    CGPoint center;
    switch (settings_.Gravity) {
        case ToastGravity::Top:
            center = {frame.Width() / 2, 45};
            break;
        case ToastGravity::Bottom:
            center = {frame.Width() / 2, frame.Height() - 45};
            break;
        case ToastGravity::Center:
            center = {frame.Width() / 2, frame.Height() / 2};
            break;
        // Reached only by a number cast to ToastGravity that is not 0, 1 or 2.
        default:
            center = settings_.Position;
    }
    // The offsets apply to every gravity. In a 320 by 480 window, Bottom with offsets 10 and -20
    // moves the centre from (160, 435) to (170, 415).
    button_->SetCenter({center.X + offsetLeft_, center.Y + offsetTop_});
    window->AddSubview(button_);

    // The toast owns the button and the button owns this handler, so a strong pointer here would
    // close a cycle.
    std::weak_ptr<ToastView> weak = self;
    button_->AddTarget(
        [weak](const std::shared_ptr<UIControl>& sender) {
            if (auto toast = weak.lock()) toast->OnTouched(sender);
        },
        UIControlEvent::AllTouchEvents);
    // The timer holds the toast, as a scheduled timer holds its target.
    loop.AddTimer(delay, false, [self] { self->OnTimer(); });
}

void ToastView::Hide() {
    // Before Show there is no bubble to fade. After a touch the timer still fires and comes here
    // again, which just sets the alpha to 0 once more.
    if (!button_) return;
    UIView::BeginAnimations("");
    button_->SetAlpha(0);
    UIView::CommitAnimations();
}

void ToastView::Remove() {
    if (button_) button_->RemoveFromSuperview();
}

void ToastView::OnTouched(const std::shared_ptr<UIControl>&) {
    Hide();
}

void ToastView::OnTimer() {
    Hide();
}

}  // namespace hr
