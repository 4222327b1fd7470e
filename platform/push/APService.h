#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Dictionary.h"

namespace platform {

class NSObject;

// Notification kinds an application registers for (bits of the types argument).
enum RemoteNotificationType : int {
    RemoteNotificationTypeBadge = 1,
    RemoteNotificationTypeSound = 2,
    RemoteNotificationTypeAlert = 4,
};

// The push-notification library's interface: static calls that go to the running
// environment's PushService.
class APService {
  public:
    static void RegisterForRemoteNotificationTypes(int types, const std::set<std::string>& categories);
    // Null when the application was launched without options.
    static void SetupWithOption(const Dictionary* launchOptions);
    static void ResetBadge();
    static void RegisterDeviceToken(const std::vector<std::uint8_t>& token);
    static void SetAlias(const std::string& alias, const std::string& callbackSelector,
                         std::shared_ptr<NSObject> object);
    static void HandleRemoteNotification(const Dictionary& userInfo);
};

}  // namespace platform
