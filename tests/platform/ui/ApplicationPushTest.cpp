/*
 * Checks the route from the current push service to an application delegate. A token and a
 * notification are handed to the service, and after the loop has run its pending work the
 * recording delegate must hold both. The delegate is registered under its class name before the
 * launch, because launching creates it from that string.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/NSObject.h"
#include "platform/push/PushService.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "tests/support/TestEnvironment.h"

namespace {

class PushRecordingDelegate : public platform::UIApplicationDelegate {
  public:
    std::vector<std::uint8_t> token;
    platform::Dictionary notification;
    void RegisteredForRemoteNotifications(platform::UIApplication&,
                                          const std::vector<std::uint8_t>& t) override {
        token = t;
    }
    void ReceivedRemoteNotification(platform::UIApplication&, const platform::Dictionary& info) override {
        notification = info;
    }
};

}  // namespace

TEST(ApplicationPushTest, PushLibraryDeliveriesReachTheDelegate) {
    testsupport::TestEnvironment test;
    platform::ClassRegistry::Register("PushRecordingDelegate",
                                      [] { return std::make_shared<PushRecordingDelegate>(); });
    auto app = platform::UIApplication::Launch({}, "", "PushRecordingDelegate");
    auto delegate = std::dynamic_pointer_cast<PushRecordingDelegate>(app->Delegate());
    auto& push = platform::PushService::Current();
    push.DeliverDeviceToken({1, 2, 3});
    push.DeliverRemoteNotification(platform::Dictionary{{"aps", {{"alert", "hi"}}}});
    // Deliveries may wait on the loop, so the pending work runs before the delegate's copies are
    // compared.
    test.Loop().RunPending();
    EXPECT_EQ(delegate->token, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(delegate->notification["aps"]["alert"], "hi");
}
