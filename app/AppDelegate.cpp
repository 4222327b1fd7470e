/*
 * Starts the client and owns the device identifier and the push registration. FinishedLaunching
 * settles the identifier first, then builds the window around the sign-in screen, and registers
 * for push last. The device token arrives in a later callback, which passes it on and sets the
 * push alias if one is stored. Screens reach this same object through Shared and read the session
 * fields from it.
 */
#include "app/AppDelegate.h"

#include <set>
#include <stdexcept>
#include <typeinfo>

#include "app/AppTexts.h"
#include "app/LoginViewController.h"
#include "app/SettingsKeys.h"
#include "platform/core/Console.h"
#include "platform/core/Guid.h"
#include "platform/push/APService.h"
#include "platform/soap/SoapEnvelope.h"
#include "platform/store/Keychain.h"
#include "platform/store/UserDefaults.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

namespace hr {
namespace {

// The bit flags of UIKit's remote notification types added up: badge 1, sound 2 and alert 4 make
// 7.
constexpr int NotificationTypesBadgeSoundAlert = 7;

// Absent bytes and empty bytes both give empty text, so a caller cannot tell them apart
// afterwards. The bytes are copied as they are, without a check of their encoding.
std::string Utf8Text(const std::optional<platform::SecBytes>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// A stored identifier that no request can carry would fail every sign-in for good: it is an
// unreadable entry, kept aside under another tag (replacing one kept earlier) so that a new one
// is made as on a first start. Says whether it was.
bool KeptAsideUnsendable(platform::Keychain& keychain, const platform::KeychainQuery& query,
                         const std::string& identifier) {
    const auto what = platform::SoapEnvelope::UnsendablePart(identifier);
    // Nothing unsendable was found: the keychain stays untouched and the caller may use the
    // identifier.
    if (!what) return false;
    platform::KeychainQuery aside;
    aside.generic = platform::SecBytesOf(DeviceIdAsideTag);
    // Frees the tag first, so that at most one entry is kept aside. The status is ignored because
    // there is usually nothing to delete.
    keychain.Delete(aside);
    platform::KeychainItem changes;
    changes.generic = aside.generic;
    // The account changes along with the tag. LoadDeviceIdentifier adds its new item with
    // DeviceIdLabel as the account, and an old entry still holding that account and service could
    // make Add report a duplicate.
    changes.account = DeviceIdAsideTag;
    const bool kept = keychain.Update(query, changes) == platform::SecStatusSuccess;
    // An entry that cannot be moved is deleted instead, so that the next query for the device tag
    // does not find it again.
    if (!kept) keychain.Delete(query);
    platform::Console::WriteLine("unreadable device identifier in the keychain (it holds " + *what + ") " +
                                 (kept ? "kept aside" : "removed") + "; a new one is made");
    return true;
}

}  // namespace

// LatestVersion holds 1.0 until DirectoryLookup::CopyToSession replaces it with the directory's
// value.
AppDelegate::AppDelegate() : LatestVersion(platform::Decimal::Parse("1.0")) {
    ExportSelector(DidLoginSelector,
                   [](const SelectorArgs&) { platform::Console::WriteLine(DidLoginLogLine); });
    // RegisteredForRemoteNotifications passes this selector to SetAlias with this object as the
    // target, so it has to be exported before a token can arrive.
    ExportSelector(AliasCallbackSelector,
                   [](const SelectorArgs&) { platform::Console::WriteLine(AliasCallbackLogLine); });
}

AppDelegate::~AppDelegate() = default;

std::shared_ptr<AppDelegate> AppDelegate::Shared() {
    auto delegate =
        std::dynamic_pointer_cast<AppDelegate>(platform::UIApplication::SharedApplication()->Delegate());
    // The cast gives null both for a delegate of another class and for no delegate at all; either
    // ends here.
    if (!delegate) throw std::bad_cast();
    return delegate;
}

bool AppDelegate::FinishedLaunching(platform::UIApplication& /*application*/,
                                    const std::optional<platform::Dictionary>& launchOptions) {
    // Comes before any screen is made, since screens send DeviceIdentifier with their requests.
    LoadDeviceIdentifier();
    Window = std::make_shared<platform::UIWindow>(platform::UIScreen::MainScreen()->Bounds());
    auto navigation = std::make_shared<platform::UINavigationController>();
    navigation->PushViewController(std::make_shared<LoginViewController>(), false);
    navigation->SetToolbarHidden(true, false);
    navigation->SetNavigationBarHidden(true, false);
    Window->SetRootViewController(navigation);
    Window->MakeKeyAndVisible();
    platform::APService::RegisterForRemoteNotificationTypes(NotificationTypesBadgeSoundAlert, {});
    // A launch without options is passed on as a null pointer, not as an empty dictionary.
    platform::APService::SetupWithOption(launchOptions ? &*launchOptions : nullptr);
    return true;
}

// Reuses the stored identifier, or makes a GUID and stores it. The field is set only to a value
// the keychain returned or accepted, so an identifier that would be gone at the next start is not
// used. On any other status the field keeps its former value.
void AppDelegate::LoadDeviceIdentifier() {
    auto& keychain = platform::Keychain::Default();
    platform::KeychainQuery query;
    query.generic = platform::SecBytesOf(DeviceIdGenericTag);
    platform::KeychainItem found;
    // The order matters: the second check may move or delete the entry, and it runs only when the
    // query found one.
    if (keychain.QueryOne(query, found) == platform::SecStatusSuccess &&
        !KeptAsideUnsendable(keychain, query, Utf8Text(found.data))) {
        DeviceIdentifier = Utf8Text(found.data);
        return;
    }
    const std::string guid = platform::Guid::NewGuid().ToString();
    platform::KeychainItem item;
    item.label = DeviceIdLabel;
    item.description = DeviceIdDescription;
    item.account = DeviceIdLabel;
    item.service = DeviceIdService;
    item.comment = DeviceIdComment;
    item.data = platform::SecBytesOf(guid);
    // This is the tag the query above searches for; without it the next start would not find the
    // item and would make another identifier.
    item.generic = platform::SecBytesOf(DeviceIdGenericTag);
    const int status = keychain.Add(item);
    if (status == platform::SecStatusSuccess) {
        DeviceIdentifier = guid;
    } else if (status == platform::SecStatusDuplicateItem) {
        // An identifier is stored after all: use that one, so requests never carry another.
        platform::KeychainItem stored;
        if (keychain.QueryOne(query, stored) == platform::SecStatusSuccess)
            DeviceIdentifier = Utf8Text(stored.data);
    }
}

// Coming back to the foreground clears the badge on both sides, on the icon and at the push
// service, so that the two counts agree.
void AppDelegate::WillEnterForeground(platform::UIApplication& application) {
    application.SetApplicationIconBadgeNumber(-1);
    application.SetApplicationIconBadgeNumber(0);
    application.CancelAllLocalNotifications();
    platform::APService::ResetBadge();
}

void AppDelegate::RegisteredForRemoteNotifications(platform::UIApplication& /*application*/,
                                                   const std::vector<std::uint8_t>& deviceToken) {
    // The token goes to the push service before the alias that is to be tied to this device.
    platform::APService::RegisterDeviceToken(deviceToken);
    auto alias = platform::UserDefaults::StandardUserDefaults().StringForKey(PushAliasKey);
    // With no alias stored, or an empty one, the device is registered by its token alone.
    if (alias && !alias->empty())
        platform::APService::SetAlias(*alias, AliasCallbackSelector, shared_from_this());
}

void AppDelegate::ReceivedRemoteNotification(platform::UIApplication& /*application*/,
                                             const platform::Dictionary& userInfo) {
    platform::APService::HandleRemoteNotification(userInfo);
}

void AppDelegate::FailedToRegisterForRemoteNotifications(platform::UIApplication& /*application*/,
                                                         const std::string& /*error*/) {}

}  // namespace hr
