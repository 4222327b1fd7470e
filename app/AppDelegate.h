#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Decimal.h"
#include "platform/core/Dictionary.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "service/AppVersionRecord.h"
#include "service/ShiftRecord.h"
#include "service/UserProfileRecord.h"
#include "service/UserRecord.h"

namespace platform {
class UIWindow;
}

namespace hr {

class HomeViewController;

// The application delegate and the session store of the whole client: every value more than
// one screen needs is a field here. Screens reach it through AppDelegate::Shared().
class AppDelegate : public platform::UIApplicationDelegate {
  public:
    AppDelegate();
    ~AppDelegate() override;

    // The delegate of the shared application; throws std::bad_cast for any other delegate class.
    static std::shared_ptr<AppDelegate> Shared();

    std::string ExportedClassName() const override { return "AppDelegate"; }

    bool FinishedLaunching(platform::UIApplication& application,
                           const std::optional<platform::Dictionary>& launchOptions) override;
    void WillEnterForeground(platform::UIApplication& application) override;
    void RegisteredForRemoteNotifications(platform::UIApplication& application,
                                          const std::vector<std::uint8_t>& deviceToken) override;
    void ReceivedRemoteNotification(platform::UIApplication& application,
                                    const platform::Dictionary& userInfo) override;
    void FailedToRegisterForRemoteNotifications(platform::UIApplication& application,
                                                const std::string& error) override;

    void LoadDeviceIdentifier();

    // Session fields. Written on the main thread, except AppVersionInfo and Shifts, which
    // service completions write before they hop to the main thread.
    std::shared_ptr<platform::UIWindow> Window;
    std::shared_ptr<HomeViewController> HomeController;
    std::string UserKey;
    std::string DeviceIdentifier;
    std::string ResetUserName;
    std::string PendingPictureId;
    std::string PendingPictureFile;
    std::string ForceUpdate;
    std::string DownloadAddress;
    std::string WebBaseAddress;
    std::string SelectedBulletinKey;
    std::optional<UserRecord> CurrentUser;
    std::optional<UserProfileRecord> UserProfile;
    std::optional<AppVersionRecord> AppVersionInfo;
    std::optional<std::vector<ShiftRecord>> Shifts;
    platform::Decimal LatestVersion;
    bool CachePictures = true;
};

}  // namespace hr
