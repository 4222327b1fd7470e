/*
 * Tells from the app delegate's UserKey and the screen's type whether the screen must wait for
 * sign-in.
 */
#include "host/program/ScreenNeeds.h"

#include "app/AppDelegate.h"
#include "app/HomeTabController.h"
#include "app/HomeViewController.h"
#include "device/AttendanceViewController.h"
#include "platform/ui/UIApplication.h"
#include "web/WebPageScreen.h"

namespace host {

std::string ScreenNeeds(const platform::UIViewController& screen) {
    const auto app =
        std::dynamic_pointer_cast<hr::AppDelegate>(platform::UIApplication::SharedApplication()->Delegate());
    // Without an hr::AppDelegate there is no key to judge by, so the screen is let through, as it
    // is once the key is set.
    if (!app || !app->UserKey.empty()) return {};
    if (dynamic_cast<const hr::WebPageScreen*>(&screen) ||
        dynamic_cast<const hr::HomeViewController*>(&screen) ||
        dynamic_cast<const hr::HomeTabController*>(&screen) ||
        dynamic_cast<const hr::AttendanceViewController*>(&screen))
        return "shows the signed-in user's records: sign in first";
    return {};
}

}  // namespace host
