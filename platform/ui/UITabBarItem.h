/*
 * Holds the data of one tab. The setters only store and notify nobody; UITabBar's callbacks read
 * the values when asked, so a change shows at the next read. An empty title makes the tab use its
 * image's file name, an empty badge counts as none, and a disabled item ignores taps.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/core/NSObject.h"
#include "platform/ui/UIImage.h"

namespace platform {

// What a screen shows as its tab in a tab bar.
class UITabBarItem : public NSObject {
  public:
    UITabBarItem() = default;
    UITabBarItem(std::string title, std::shared_ptr<UIImage> image, int tag = 0)
        : title_(std::move(title)), image_(std::move(image)), tag_(tag) {}

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::shared_ptr<UIImage>& Image() const { return image_; }
    void SetImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }
    const std::string& BadgeValue() const { return badge_; }
    void SetBadgeValue(std::string badge) { badge_ = std::move(badge); }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

  private:
    std::string title_;
    std::shared_ptr<UIImage> image_;
    std::string badge_;
    int tag_ = 0;
    bool enabled_ = true;
};

}  // namespace platform
