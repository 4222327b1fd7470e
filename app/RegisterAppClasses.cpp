/*
 * Enters the app's classes in the platform runtime's registry, once per process: the first caller
 * runs the whole list while callers on other threads wait. Should a registration throw, the once
 * flag stays unset and the next call starts from the top.
 */
#include "app/RegisterAppClasses.h"

#include <memory>
#include <mutex>

#include "app/AppDelegate.h"
#include "app/ForgetPasswordViewController.h"
#include "app/LoginViewController.h"
#include "app/RegisterHomeClasses.h"
#include "app/ServiceSetUpController.h"
#include "app/ZerakUIAlertViewDelegate.h"
#include "platform/core/NSObject.h"
#include "views/RegisterViews.h"

namespace hr {

void RegisterAppClasses() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        platform::ClassRegistry::Register("AppDelegate", [] { return std::make_shared<AppDelegate>(); });
        LoginViewController::Register();
        ServiceSetUpController::Register();
        ForgetPasswordViewController::Register();
        ZerakUIAlertViewDelegate::Register();
        RegisterHomeClasses();
        RegisterViews();
    });
}

}  // namespace hr
