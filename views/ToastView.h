#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/NSObject.h"
#include "platform/ui/UIButton.h"
#include "views/ToastSettings.h"

namespace hr {

// A short text in a dark rounded bubble over the application's first window for a number of
// milliseconds, then faded out; a touch fades it sooner. Toasts are not queued: a newer one
// stands above an older one. The faded bubble stays in the window, invisible and untouchable.
// Lives in a std::shared_ptr (its timer keeps it alive until it fires). Main thread only.
class ToastView : public platform::NSObject {
  public:
    static constexpr platform::CGFloat FontSize = 16;
    static constexpr platform::CGSize MaximumTextSize{280, 60};

    ToastView(std::string text, std::int32_t durationMs);

    ToastSettings& Settings() { return settings_; }
    const ToastSettings& Settings() const { return settings_; }
    const std::string& Text() const { return text_; }
    // The visible toast, made by Show.
    const std::shared_ptr<platform::UIButton>& Button() const { return button_; }
    std::int32_t OffsetLeft() const { return offsetLeft_; }
    std::int32_t OffsetTop() const { return offsetTop_; }

    // Returns this toast, so that calls chain: toast->SetGravity(...)->Show().
    std::shared_ptr<ToastView> SetGravity(ToastGravity gravity, std::int32_t left, std::int32_t top);
    void SetPosition(platform::CGPoint point) { settings_.Position = point; }

    // Builds the bubble, puts it on top of the first window and starts the timer. Throws
    // std::logic_error when the toast is not held by a std::shared_ptr.
    void Show();
    // Fades the bubble out over the default animation time.
    void Hide();
    void Remove();

    void OnTouched(const std::shared_ptr<platform::UIControl>& sender);
    void OnTimer();

  private:
    ToastSettings settings_;
    std::string text_;
    std::shared_ptr<platform::UIButton> button_;
    std::int32_t offsetLeft_ = 0;
    std::int32_t offsetTop_ = 0;
};

}  // namespace hr
