#pragma once

#include <memory>
#include <string>

#include "platform/core/Clock.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

namespace platform {

// What a banner reports; the kind sets its colour.
enum class UIMessageBannerKind : int { Error = 0, Success = 1, Information = 2 };

// One banner across the top of a window: a title over a text on the colour of its kind.
// UIMessageBannerManager makes, places and dismisses them. Main thread only.
class UIMessageBannerView : public UIView {
  public:
    static constexpr CGFloat MinimumHeight = 64;

    UIMessageBannerView(CGFloat width, std::string title, std::string text, UIMessageBannerKind kind,
                        TimePoint hidesAt);

    const std::string& Title() const { return titleLabel_->Text(); }
    const std::string& Text() const { return textLabel_->Text(); }
    UIMessageBannerKind Kind() const { return kind_; }
    // When its display time runs out.
    TimePoint HidesAt() const { return hidesAt_; }
    const std::shared_ptr<UILabel>& TitleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& TextLabel() const { return textLabel_; }

    static UIColor ColorOfKind(UIMessageBannerKind kind);
    // "error", "success", "information" ("kind N" for a value outside the three).
    static std::string NameOfKind(UIMessageBannerKind kind);

    // A transient "banner": the text, the title and the time left; the labels are its line.
    UIViewDescription Describe() const override;
    std::vector<std::shared_ptr<UIView>> DriverChildren() const override { return {}; }

  private:
    UIMessageBannerKind kind_;
    TimePoint hidesAt_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> textLabel_;
};

}  // namespace platform
