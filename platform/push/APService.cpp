/*
 * Forwards the library's static calls to the PushService of the environment that is current at the
 * time of the call. Nothing is kept here: the service is looked up anew for each call, and
 * arguments pass through unchanged, with SetAlias moving its reference to the object along.
 */
#include "platform/push/APService.h"

#include "platform/push/PushService.h"

namespace platform {

void APService::RegisterForRemoteNotificationTypes(int types, const std::set<std::string>& categories) {
    PushService::Current().RegisterForRemoteNotificationTypes(types, categories);
}

void APService::SetupWithOption(const Dictionary* launchOptions) {
    PushService::Current().SetupWithOption(launchOptions);
}

void APService::ResetBadge() {
    PushService::Current().ResetBadge();
}

void APService::RegisterDeviceToken(const std::vector<std::uint8_t>& token) {
    PushService::Current().RegisterDeviceToken(token);
}

void APService::SetAlias(const std::string& alias, const std::string& callbackSelector,
                         std::shared_ptr<NSObject> object) {
    PushService::Current().SetAlias(alias, callbackSelector, std::move(object));
}

void APService::HandleRemoteNotification(const Dictionary& userInfo) {
    PushService::Current().HandleRemoteNotification(userInfo);
}

}  // namespace platform
