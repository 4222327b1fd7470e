/*
 * Shows the maintenance page of one branch and supplies it with the branch's record and the
 * device's position. Location updates run from appearance to disappearance and just overwrite
 * LastLocation. When the page sends its command over the bridge, SendLocation takes whatever fix
 * is there, converts it, hands it over by script and tells the user the outcome in a banner.
 * BranchInfo must be set before the page finishes loading, since that is when it is turned into
 * JSON.
 */
#include "web/MaintainBranchInfoViewController.h"

#include <cmath>
#include <exception>

#include "app/AppDelegate.h"
#include "app/SharedTexts.h"
#include "device/CoordinateConverter.h"
#include "device/CoordinateText.h"
#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "views/MessageBanner.h"
#include "web/BranchTexts.h"
#include "web/WebBridge.h"
#include "web/WebTexts.h"

namespace hr {

void MaintainBranchInfoViewController::Register() {
    platform::ClassRegistry::Register("Zerakmoor_MaintainBranchInfoViewController",
                                      [] { return std::make_shared<MaintainBranchInfoViewController>(); });
}

void MaintainBranchInfoViewController::ViewDidLoad() {
    WebPageScreen::ViewDidLoad();
    CreateWebView(FrameRule::FullView);
    AddBridge();
    SubscribeLoadEvents();
    auto app = AppDelegate::Shared();
    LoadPage(PageAddress(BranchMaintenancePageFormat, app->WebBaseAddress, {app->UserKey}), app->WebBaseAddress);
}

void MaintainBranchInfoViewController::ViewWillAppear(bool animated) {
    WebPageScreen::ViewWillAppear(animated);
    // Each appearance starts from no fix with a manager of its own.
    LocationManager = std::make_shared<platform::CLLocationManager>();
    // The position is stored for a branch, so precision counts more than battery use; the updates
    // stop when the screen disappears.
    LocationManager->SetDesiredAccuracy(platform::CLLocationManager::AccuracyBest);
    LastLocation.reset();
    // The screen owns the manager and the manager holds these handlers. A strong pointer in them
    // would close a cycle and keep both alive after the screen is popped.
    std::weak_ptr<MaintainBranchInfoViewController> screen =
        platform::SharedFrom<MaintainBranchInfoViewController>(this);
    const auto device = platform::UIDevice::CurrentDevice();
    // iOS 6 brought the callback that delivers a list of locations; earlier systems report one new
    // location together with the previous one. Just one of the two is subscribed, and both end in
    // LastLocation.
    if (device->CheckSystemVersion(6, 0)) {
        LocationManager->LocationsUpdated.Subscribe(
            [screen](platform::CLLocationManager&, const std::vector<platform::CLLocation>& locations) {
                if (auto self = screen.lock()) self->OnLocationsUpdated(locations);
            });
    } else {
        LocationManager->UpdatedLocation.Subscribe([screen](platform::CLLocationManager&,
                                                            const platform::CLLocation& location,
                                                            const std::optional<platform::CLLocation>&) {
            if (auto self = screen.lock()) self->OnUpdatedLocation(location);
        });
    }
    // From iOS 8 on an app must ask for permission before it gets locations; the call does not
    // exist on earlier systems, hence the check.
    if (device->CheckSystemVersion(8, 0)) LocationManager->RequestWhenInUseAuthorization();
    if (platform::CLLocationManager::LocationServicesEnabled()) LocationManager->StartUpdatingLocation();
    SetToolbarHidden(true);
    NavigationItem()->SetTitle(BranchMaintenanceTitle);
    SetHidesBottomBarWhenPushed(true);
}

void MaintainBranchInfoViewController::ViewWillDisappear(bool animated) {
    WebPageScreen::ViewWillDisappear(animated);
    // The manager is first created on appearance, so it can still be null here.
    if (LocationManager) LocationManager->StopUpdatingLocation();
    SetToolbarHidden(false);
}

void MaintainBranchInfoViewController::OnLoadFinished() {
    // The record's JSON is an object literal of the page's language as it stands.
    HandToPage(webbridge::FormatText(PageDataScriptFormat, {BranchInfo.ToJson()}));
    WebPageScreen::OnLoadFinished();
}

void MaintainBranchInfoViewController::PerformCommand(const std::string& command) {
    if (command == SendLocationCommand) {
        SendLocation();
    } else if (command == BackCommand) {
        if (auto navigation = NavigationController()) navigation->PopViewController(true);
    }
}

void MaintainBranchInfoViewController::OnLocationsUpdated(const std::vector<platform::CLLocation>& locations) {
    // Core Location lists the fixes oldest first, so the last one is the newest. An empty list
    // keeps the fix already held.
    if (!locations.empty()) LastLocation = locations.back();
}

void MaintainBranchInfoViewController::OnUpdatedLocation(const platform::CLLocation& location) {
    LastLocation = location;
}

void MaintainBranchInfoViewController::SendLocation() {
    // Without a fix since this appearance the user gets an alert and the page is not called; the
    // user can simply try again later.
    if (!LastLocation) {
        auto alert = std::make_shared<platform::UIAlertView>("", NoLocationText, nullptr, OkButtonText);
        alert->Show();
        return;
    }
    // An exception during conversion or the script call counts the same as a page that refused:
    // both end in the error banner.
    bool taken = false;
    try {
        taken = HandLocationToPage(*LastLocation);
    } catch (const std::exception&) {
        taken = false;
    }
    if (taken) {
        MessageBanner::Show(SuccessTitle, LocationSentText, MessageBanner::SuccessKind);
    } else {
        MessageBanner::Show(ErrorTitle, LocationFailedText, MessageBanner::ErrorKind);
    }
}

bool MaintainBranchInfoViewController::HandLocationToPage(const platform::CLLocation& fix) {
    // The device reports WGS-84 while the page expects BD-09. BD-09 is defined on top of GCJ-02,
    // so the two steps cannot be swapped or shortened to one.
    const auto bd = CoordinateConverter::Gcj02ToBd09(CoordinateConverter::Wgs84ToGcj02(fix.Coordinate));
    // A position that is no number is no position to hand on.
    if (!std::isfinite(bd.Longitude) || !std::isfinite(bd.Latitude)) return false;
    // Machine data: '.' as the decimal separator whatever the device's locale.
    const auto longitude = CoordinateText::Format(bd.Longitude);
    const auto latitude = CoordinateText::Format(bd.Latitude);
    // ScriptString makes each number's text a string of the script, longitude first. Any answer
    // other than LocationTakenAnswer counts as not taken.
    const auto answer = HandToPage(webbridge::FormatText(
        SendLocationScriptFormat, {webbridge::ScriptString(longitude), webbridge::ScriptString(latitude)}));
    return answer == LocationTakenAnswer;
}

}  // namespace hr
