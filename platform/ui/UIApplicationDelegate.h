#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Dictionary.h"
#include "platform/core/NSObject.h"

namespace platform {

class UIApplication;
class UILocalNotification;

// The application's delegate: the system tells it about the application's life. Every
// callback runs on the main thread. Exported under a class name so the process entry can
// create it by that name.
class UIApplicationDelegate : public NSObject {
  public:
    // Launch options are none on an ordinary start. Returns whether launching succeeded.
    virtual bool FinishedLaunching(UIApplication& /*application*/,
                                   const std::optional<Dictionary>& /*launchOptions*/) {
        return true;
    }
    virtual void WillEnterForeground(UIApplication& /*application*/) {}
    virtual void DidEnterBackground(UIApplication& /*application*/) {}
    virtual void RegisteredForRemoteNotifications(UIApplication& /*application*/,
                                                  const std::vector<std::uint8_t>& /*deviceToken*/) {}
    virtual void FailedToRegisterForRemoteNotifications(UIApplication& /*application*/,
                                                        const std::string& /*error*/) {}
    virtual void ReceivedRemoteNotification(UIApplication& /*application*/, const Dictionary& /*userInfo*/) {}
    // A local notification came due while the application runs.
    virtual void ReceivedLocalNotification(UIApplication& /*application*/,
                                           const std::shared_ptr<UILocalNotification>& /*notification*/) {}
    virtual void ReceiveMemoryWarning(UIApplication& /*application*/) {}
};

}  // namespace platform
