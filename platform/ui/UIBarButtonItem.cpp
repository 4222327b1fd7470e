/*
 * Builds bar items from an image, a title, a system item or a custom view, and works out the text
 * they show. The system item decides both whether an item is mere space and its default name.
 */
#include "platform/ui/UIBarButtonItem.h"

namespace platform {

UIBarButtonItem::UIBarButtonItem(std::shared_ptr<UIImage> image, UIBarButtonItemStyle style,
                                 ClickedEvent::Handler handler)
    : image_(std::move(image)), style_(style) {
    if (handler) Clicked.Subscribe(std::move(handler));
}

UIBarButtonItem::UIBarButtonItem(std::string title, UIBarButtonItemStyle style, ClickedEvent::Handler handler)
    : title_(std::move(title)), style_(style) {
    if (handler) Clicked.Subscribe(std::move(handler));
}

UIBarButtonItem::UIBarButtonItem(UIBarButtonSystemItem systemItem, ClickedEvent::Handler handler)
    : systemItem_(systemItem) {
    // Only the Done system item changes the style; the others stay Plain.
    if (systemItem == UIBarButtonSystemItem::Done) style_ = UIBarButtonItemStyle::Done;
    if (handler) Clicked.Subscribe(std::move(handler));
}

UIBarButtonItem::UIBarButtonItem(std::shared_ptr<UIView> customView) : customView_(std::move(customView)) {}

// An empty optional equals no value, so items made without a system item are not spaces.
bool UIBarButtonItem::IsSpace() const {
    return systemItem_ == UIBarButtonSystemItem::FlexibleSpace ||
           systemItem_ == UIBarButtonSystemItem::FixedSpace;
}

std::string UIBarButtonItem::DisplayText() const {
    if (!title_.empty()) return title_;
    if (systemItem_) {
        // Indexed by the enum's value, so the order must follow UIBarButtonSystemItem: FastForward
        // is 20 and names[20] is "Fast Forward". The two spaces, 5 and 6, have empty names.
        static const char* const names[] = {
            "Done",  "Cancel", "Edit",     "Save",      "Add",          "",        "",     "Compose",
            "Reply", "Action", "Organize", "Bookmarks", "Search",       "Refresh", "Stop", "Camera",
            "Trash", "Play",   "Pause",    "Rewind",    "Fast Forward", "Undo",    "Redo"};
        const auto index = static_cast<std::size_t>(*systemItem_);
        if (index < std::size(names)) return names[index];
    }
    if (image_) return image_->FileName();
    return {};
}

}  // namespace platform
