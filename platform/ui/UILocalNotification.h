/*
 * Holds the fire date, alert body, sound name and user info of one notification as plain values
 * behind getters and setters. Nothing here schedules or fires it. Copy makes a separate object and
 * SameContent compares values rather than identity, so a scheduled notification can be matched by
 * what it says.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Dictionary.h"
#include "platform/core/NSObject.h"

namespace platform {

// A notification the application schedules for an absolute instant on the clock.
class UILocalNotification : public NSObject {
  public:
    static constexpr const char* DefaultSoundName = "UILocalNotificationDefaultSoundName";

    TimePoint FireDate() const { return fireDate_; }
    void SetFireDate(TimePoint date) { fireDate_ = date; }
    const std::string& AlertBody() const { return alertBody_; }
    void SetAlertBody(std::string body) { alertBody_ = std::move(body); }
    const std::string& SoundName() const { return soundName_; }
    void SetSoundName(std::string name) { soundName_ = std::move(name); }
    const Dictionary& UserInfo() const { return userInfo_; }
    void SetUserInfo(Dictionary info) { userInfo_ = std::move(info); }

    std::shared_ptr<UILocalNotification> Copy() const;
    // Same fire date, body, sound and user info.
    bool SameContent(const UILocalNotification& other) const;

  private:
    TimePoint fireDate_{};
    std::string alertBody_;
    std::string soundName_;
    // Starts as an explicit empty object, so user info has its dictionary shape before SetUserInfo
    // is called.
    Dictionary userInfo_ = Dictionary::object();
};

}  // namespace platform
