#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Decimal.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIViewController.h"
#include "service/ApplyDeviceBindingCompletedEventArgs.h"
#include "service/GetAppVersionCompletedEventArgs.h"
#include "service/GetShiftScheduleCompletedEventArgs.h"
#include "service/LoginCompletedEventArgs.h"
#include "service/UserRecord.h"
#include "views/ToastView.h"

namespace platform {
class RunLoop;
class UIAlertView;
class UIButton;
class UITextField;
}  // namespace platform

namespace hr {

class AppDelegate;
class HrServiceClient;
class LoadingOverlay;

// The first screen of the client: the bottom of the root navigation stack for the whole
// process. At load it checks the service configuration against the directory; every
// appearance makes a new service client and wires the login button to it.
class LoginViewController : public platform::UIViewController {
  public:
    LoginViewController();
    ~LoginViewController() override;
    std::string ExportedClassName() const override { return "LoginViewController"; }

    // Exports the class and registers its interface file.
    static void Register();

    void ViewWillDisappear(bool animated) override;
    void ViewWillAppear(bool animated) override;
    void ViewDidLoad() override;
    void DidReceiveMemoryWarning() override;

    // Disposes and clears the four outlets.
    void ReleaseOutlets();

    std::shared_ptr<HrServiceClient> Client;
    // The session store, taken when the view loads. Not owned: the delegate owns the window
    // and, through it, this screen.
    AppDelegate* App = nullptr;
    std::shared_ptr<ToastView> LastToast;
    std::shared_ptr<LoadingOverlay> Overlay;
    std::shared_ptr<platform::UIAlertView> BindingAlert;
    std::shared_ptr<platform::UIAlertView> UpdateAlert;
    std::string BindingUserKey;
    std::string DeviceModel;
    std::string SystemVersion;
    std::string BindingMode;
    std::shared_ptr<platform::UIButton> btnForget;
    std::shared_ptr<platform::UIButton> btnLogin;
    std::shared_ptr<platform::UITextField> txtPassword;
    std::shared_ptr<platform::UITextField> txtUserName;
    platform::Decimal AppVersion;
    bool FirstAppearance = true;

  private:
    using Weak = std::weak_ptr<LoginViewController>;

    // Loading and appearance.
    void SetBackground();
    void SetupTextField(const std::shared_ptr<platform::UITextField>& field, double shift);
    void InitDefaultSettings();
    void LoadSavedCredentials();
    void ApplyTexts();
    void CheckServerConfiguration();
    void AddVersionLabelAndToolbar();
    bool ForcedUpdateDue() const;
    void OnUpdateAlertClicked(long buttonIndex);
    void UpdateButtonClicked();
    void ServerButtonClicked();
    void ForgetButtonClicked();
    static void OnAppVersionReceived(const Weak& screen, platform::RunLoop& loop,
                                     const GetAppVersionCompletedEventArgs& e);
    void BackgroundTouchDown();

    // The sign-in request and its outcomes. The completion handlers run on the thread that
    // completes the call: they touch nothing of the screen there and hop to the main thread,
    // waiting until the step has run.
    void WireLoginHandlers();
    void LoginButtonClicked();
    static void OnLoginCompleted(const Weak& screen, platform::RunLoop& loop,
                                 const LoginCompletedEventArgs& e);
    void OnLoginSucceeded(const UserRecord& user);
    void AskDeviceBinding(const UserRecord& user);
    void ShowLoginFailure(const UserRecord& user);
    void ShowLoginError();
    void ShowLoginException();
    static void OnShiftScheduleReceived(const Weak& screen, platform::RunLoop& loop,
                                        const GetShiftScheduleCompletedEventArgs& e);
    void OpenHome(bool shiftListFailed);
    void OnBindingAlertClicked(long buttonIndex);
    static void OnDeviceBindingCompleted(const Weak& screen, platform::RunLoop& loop,
                                         const ApplyDeviceBindingCompletedEventArgs& e);
    void ShowBindingSucceeded();
    void ShowBindingFailed();
    void ShowBindingError();

    void ShowToast(const std::string& text, ToastGravity gravity);
    void ShowOverlay();
    void HideOverlay();
    void ShiftView(double dy);
    Weak Self();
    // Runs the step on the main thread and waits for it; nothing when the screen is gone or
    // the main loop has stopped.
    static void OnMain(const Weak& screen, platform::RunLoop& loop,
                       const std::function<void(LoginViewController&)>& step);

    platform::RunLoop& loop_;
    platform::UIControl::TargetId loginTarget_ = 0;
};

}  // namespace hr
