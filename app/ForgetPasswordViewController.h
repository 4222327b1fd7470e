#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/UIViewController.h"
#include "service/CanResetPasswordCompletedEventArgs.h"
#include "service/ResetPasswordCompletedEventArgs.h"
#include "views/ToastView.h"

namespace platform {
class RunLoop;
class UIButton;
class UITextField;
}  // namespace platform

namespace hr {

class AppDelegate;
class HrServiceClient;
class LoadingOverlay;

// Lets a user who cannot sign in set a new password. At load it asks whether this user may
// reset the password from this device; confirming sends the new password.
class ForgetPasswordViewController : public platform::UIViewController {
  public:
    ForgetPasswordViewController();
    ~ForgetPasswordViewController() override;
    std::string ExportedClassName() const override { return "ForgetPasswordViewController"; }

    // Exports the class and registers its interface file.
    static void Register();

    void ViewWillDisappear(bool animated) override;
    void ViewWillAppear(bool animated) override;
    void ViewDidLoad() override;
    void DidReceiveMemoryWarning() override;

    void ConfirmButtonClicked();
    void OnPasswordFieldReturn();
    void OnConfirmFieldReturn();
    // Disposes and clears the three outlets.
    void ReleaseOutlets();

    std::shared_ptr<HrServiceClient> Client;
    std::shared_ptr<ToastView> LastToast;
    std::shared_ptr<LoadingOverlay> Overlay;
    std::shared_ptr<platform::UIButton> btnConfirm;
    std::shared_ptr<platform::UITextField> txtConfirmPassword;
    std::shared_ptr<platform::UITextField> txtPassword;
    bool ResetAllowed = true;

  private:
    using Weak = std::weak_ptr<ForgetPasswordViewController>;

    // Completion handlers: on the thread that completes the call, they only hop to the main
    // thread and wait until the step has run.
    static void OnCanResetPasswordCompleted(const Weak& screen, platform::RunLoop& loop,
                                            const CanResetPasswordCompletedEventArgs& e);
    static void OnResetPasswordCompleted(const Weak& screen, platform::RunLoop& loop,
                                         const ResetPasswordCompletedEventArgs& e);
    void ShowCanResetResult(bool failed, bool allowed);
    void ShowResetResult(bool failed, bool reset);

    void ShowToast(const std::string& text);
    void ShowOverlay();
    void HideOverlay();
    static void OnMain(const Weak& screen, platform::RunLoop& loop,
                       const std::function<void(ForgetPasswordViewController&)>& step);

    // The session store, taken when the view loads; not owned (the delegate owns the window
    // and, through it, this screen).
    AppDelegate* app_ = nullptr;
    platform::RunLoop& loop_;
};

}  // namespace hr
