/*
 * Copies and compares notifications by their four content fields.
 */
#include "platform/ui/UILocalNotification.h"

namespace platform {

// Goes field by field, so a field added to the class must be added here and in SameContent too.
std::shared_ptr<UILocalNotification> UILocalNotification::Copy() const {
    auto copy = std::make_shared<UILocalNotification>();
    copy->fireDate_ = fireDate_;
    copy->alertBody_ = alertBody_;
    copy->soundName_ = soundName_;
    copy->userInfo_ = userInfo_;
    return copy;
}

bool UILocalNotification::SameContent(const UILocalNotification& other) const {
    return fireDate_ == other.fireDate_ && alertBody_ == other.alertBody_ && soundName_ == other.soundName_ &&
           userInfo_ == other.userInfo_;
}

}  // namespace platform
