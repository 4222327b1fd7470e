#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/NSObject.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIView.h"

namespace platform {

enum class UIBarButtonItemStyle { Plain = 0, Bordered = 1, Done = 2 };
enum class UIBarButtonSystemItem {
    Done = 0,
    Cancel = 1,
    Edit = 2,
    Save = 3,
    Add = 4,
    FlexibleSpace = 5,
    FixedSpace = 6,
    Compose = 7,
    Reply = 8,
    Action = 9,
    Organize = 10,
    Bookmarks = 11,
    Search = 12,
    Refresh = 13,
    Stop = 14,
    Camera = 15,
    Trash = 16,
    Play = 17,
    Pause = 18,
    Rewind = 19,
    FastForward = 20,
    Undo = 21,
    Redo = 22
};

// A button of a toolbar or navigation bar: an image, a title, a system item or a custom
// view. A tap on an enabled item raises Clicked.
class UIBarButtonItem : public NSObject {
  public:
    using ClickedEvent = Event<const std::shared_ptr<UIBarButtonItem>&>;

    UIBarButtonItem(std::shared_ptr<UIImage> image, UIBarButtonItemStyle style,
                    ClickedEvent::Handler handler = {});
    UIBarButtonItem(std::string title, UIBarButtonItemStyle style, ClickedEvent::Handler handler = {});
    explicit UIBarButtonItem(UIBarButtonSystemItem systemItem, ClickedEvent::Handler handler = {});
    explicit UIBarButtonItem(std::shared_ptr<UIView> customView);

    ClickedEvent Clicked;

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::shared_ptr<UIImage>& Image() const { return image_; }
    void SetImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }
    UIBarButtonItemStyle Style() const { return style_; }
    void SetStyle(UIBarButtonItemStyle style) { style_ = style; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    CGFloat Width() const { return width_; }
    void SetWidth(CGFloat width) { width_ = width; }
    const std::shared_ptr<UIView>& CustomView() const { return customView_; }
    std::optional<UIBarButtonSystemItem> SystemItem() const { return systemItem_; }
    // Flexible or fixed space: takes room, shows nothing, takes no taps.
    bool IsSpace() const;

    // The text a person reads on it: the title, else the system item's name, else the
    // image's file name.
    std::string DisplayText() const;

  private:
    std::string title_;
    std::shared_ptr<UIImage> image_;
    UIBarButtonItemStyle style_ = UIBarButtonItemStyle::Plain;
    std::optional<UIBarButtonSystemItem> systemItem_;
    std::shared_ptr<UIView> customView_;
    bool enabled_ = true;
    int tag_ = 0;
    CGFloat width_ = 0;
};

}  // namespace platform
