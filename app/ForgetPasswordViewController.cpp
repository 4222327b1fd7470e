/*
 * Lets a user set a new password after the service has said whether this device may do so.
 * ViewDidLoad subscribes to both replies and sends the permission request; the confirm button
 * checks the two fields and sends the reset. Static handlers reduce each reply to two flags and
 * pass them to the main loop, where the screen is updated if it still exists. ResetAllowed carries
 * the permission over to the confirm button, and an overlay is shown from each request until its
 * result.
 */
#include "app/ForgetPasswordViewController.h"

#include "app/AppDelegate.h"
#include "app/AppTexts.h"
#include "app/SharedTexts.h"
#include "app/TextTrim.h"
#include "platform/core/Environment.h"
#include "platform/ui/InterfaceFiles.h"
#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextField.h"
#include "service/HrServiceClient.h"
#include "service/ServiceConnector.h"
#include "views/LoadingOverlay.h"
#include "views/MessageBanner.h"

namespace hr {
namespace {

using platform::CGRect;

constexpr int ResetToastMilliseconds = 5000;

// Both fields come from here, so they look alike and both hide what is typed.
std::shared_ptr<platform::UITextField> MakePasswordField(CGRect frame) {
    auto field = std::make_shared<platform::UITextField>(frame);
    field->SetSecureTextEntry(true);
    field->SetBorderStyle(platform::UITextBorderStyle::RoundedRect);
    field->SetBackgroundColor(platform::UIColor::White());
    return field;
}

// The reset screen's interface file: the two password fields and the confirm button.
void BuildForgetPasswordInterface(platform::InterfaceFile& file) {
    const auto view = file.View();
    view->SetBackgroundColor(platform::UIColor::FromRGB(237, 237, 237));
    // The frames stack downwards: this field ends at 84 + 44 = 128 and the next starts at 138, a
    // gap of 10. With a margin of 20 on either side, the width of 280 fills 320 points.
    auto password = file.Outlet("txtPassword", MakePasswordField(CGRect(20, 84, 280, 44)));
    auto confirm = file.Outlet("txtConfirmPassword", MakePasswordField(CGRect(20, 138, 280, 44)));
    auto button = file.Outlet("btnConfirm", std::make_shared<platform::UIButton>(CGRect(20, 204, 280, 44)));
    button->SetBackgroundColor(platform::UIColor::FromRGB(0, 122, 255));
    button->SetTitleColor(platform::UIColor::White(), platform::UIControlState::Normal);
    view->AddSubview(password);
    view->AddSubview(confirm);
    view->AddSubview(button);
}

}  // namespace

ForgetPasswordViewController::ForgetPasswordViewController()
    : UIViewController(ForgetPasswordNibName), loop_(platform::Environment::Current().MainLoop()) {
    // Each outlet of the interface file has its setter selector here, "btnConfirm" with
    // "setBtnConfirm:". Renaming an outlet means changing both.
    ExportSelector("setBtnConfirm:", [this](const SelectorArgs& a) {
        btnConfirm = platform::ActionSender<platform::UIButton>(a);
    });
    ExportSelector("setTxtConfirmPassword:", [this](const SelectorArgs& a) {
        txtConfirmPassword = platform::ActionSender<platform::UITextField>(a);
    });
    ExportSelector("setTxtPassword:", [this](const SelectorArgs& a) {
        txtPassword = platform::ActionSender<platform::UITextField>(a);
    });
}

ForgetPasswordViewController::~ForgetPasswordViewController() = default;

void ForgetPasswordViewController::Register() {
    platform::ClassRegistry::Register("ForgetPasswordViewController",
                                      [] { return std::make_shared<ForgetPasswordViewController>(); });
    // The constructor passes the same name to UIViewController, which ties the screen to this
    // builder.
    platform::InterfaceFiles::Register(ForgetPasswordNibName, BuildForgetPasswordInterface);
}

void ForgetPasswordViewController::ViewWillDisappear(bool animated) {
    UIViewController::ViewWillDisappear(animated);
    // The bar belongs to this screen only; the sign-in screen it returns to is shown without one.
    if (auto navigation = NavigationController()) navigation->SetNavigationBarHidden(true, false);
}

void ForgetPasswordViewController::ViewWillAppear(bool animated) {
    UIViewController::ViewWillAppear(animated);
    // The screen has a title and a back button.
    if (auto navigation = NavigationController()) navigation->SetNavigationBarHidden(false, false);
}

// The outlets must be connected by now, as they are used without a null check. ResetUserName must
// also be in the session already, because both requests read it from there.
void ForgetPasswordViewController::ViewDidLoad() {
    UIViewController::ViewDidLoad();
    SetTitle(ResetPasswordTitle);
    txtPassword->SetPlaceholder(NewPasswordPlaceholder);
    txtConfirmPassword->SetPlaceholder(ConfirmPasswordPlaceholder);
    btnConfirm->SetTitle(SubmitButtonTitle, platform::UIControlState::Normal);

    // The handlers hold the screen weakly. The screen owns the controls and the client that store
    // them, so a strong pointer would form a cycle and the screen would never be freed.
    const Weak screen = platform::SharedFrom<ForgetPasswordViewController>(this);
    // The return key only closes the keyboard; it does not submit the form.
    txtPassword->EditingDidEndOnExit.Subscribe([screen](const std::shared_ptr<platform::UIControl>&) {
        if (auto self = screen.lock()) self->OnPasswordFieldReturn();
    });
    txtConfirmPassword->EditingDidEndOnExit.Subscribe([screen](const std::shared_ptr<platform::UIControl>&) {
        if (auto self = screen.lock()) self->OnConfirmFieldReturn();
    });

    // A plain pointer that does not own the delegate: it relies on the application keeping the
    // delegate longer than this screen lives.
    app_ = AppDelegate::Shared().get();
    ResetAllowed = true;
    Client = ServiceConnector().Client();
    ShowOverlay();
    // Passed to the handlers by pointer, so that they can reach the loop without locking the
    // screen first.
    auto* loop = &loop_;
    Client->CanResetPasswordCompleted.Subscribe(
        [screen, loop](HrServiceClient&, const CanResetPasswordCompletedEventArgs& e) {
            OnCanResetPasswordCompleted(screen, *loop, e);
        });
    // Subscribed once for the screen's client, so each reset reply is handled once.
    Client->ResetPasswordCompleted.Subscribe(
        [screen, loop](HrServiceClient&, const ResetPasswordCompletedEventArgs& e) {
            OnResetPasswordCompleted(screen, *loop, e);
        });
    // Sent after both subscriptions, so that even a quick reply finds its handler in place.
    Client->CanResetPasswordAsync(app_->DeviceIdentifier, app_->DeviceIdentifier, app_->ResetUserName);
    btnConfirm->TouchUpInside.Subscribe([screen](const std::shared_ptr<platform::UIControl>&) {
        if (auto self = screen.lock()) self->ConfirmButtonClicked();
    });
}

void ForgetPasswordViewController::DidReceiveMemoryWarning() {
    UIViewController::DidReceiveMemoryWarning();
}

// Static, because the reply may arrive after the screen has gone; there may be no object left to
// call it on.
void ForgetPasswordViewController::OnCanResetPasswordCompleted(const Weak& screen, platform::RunLoop& loop,
                                                               const CanResetPasswordCompletedEventArgs& e) {
    bool failed = false;
    bool allowed = false;
    try {
        // Result throws when the call failed. Catching that here keeps the exception out of the
        // client's event code and turns it into a flag the main loop can show.
        allowed = e.Result();
    } catch (const std::exception&) {
        failed = true;
    }
    OnMain(screen, loop,
           [&](ForgetPasswordViewController& self) { self.ShowCanResetResult(failed, allowed); });
}

// There are three outcomes. A failed check blocks confirming and shows a toast, a refusal also
// disables the fields and the button, and a permission leaves the form ready for use.
void ForgetPasswordViewController::ShowCanResetResult(bool failed, bool allowed) {
    HideOverlay();
    if (failed) {
        // The fields stay enabled, but confirming does nothing.
        ResetAllowed = false;
        ShowToast(FailureText);
    } else if (!allowed) {
        ResetAllowed = false;
        ShowToast(ResetNotAllowedText);
        txtPassword->SetEnabled(false);
        txtConfirmPassword->SetEnabled(false);
        btnConfirm->SetEnabled(false);
    } else {
        ResetAllowed = true;
    }
}

// The checks run in a fixed order and the first one that fails shows its toast and stops. An empty
// first field with "abc" in the second gives EmptyPasswordText, while "abc" and "abd" give
// PasswordMismatchText. No request is sent in either case.
void ForgetPasswordViewController::ConfirmButtonClicked() {
    if (!ResetAllowed) return;
    if (IsBlank(txtPassword->Text())) {
        ShowToast(EmptyPasswordText);
        return;
    }
    if (IsBlank(txtConfirmPassword->Text())) {
        ShowToast(EmptyConfirmText);
        return;
    }
    // An exact comparison: "abc" and "abc" followed by a space do not match. The text is also sent
    // just as it was typed.
    if (txtPassword->Text() != txtConfirmPassword->Text()) {
        ShowToast(PasswordMismatchText);
        return;
    }
    // Either field may have the focus, so both give it up, which closes the keyboard before the
    // overlay appears.
    txtPassword->ResignFirstResponder();
    txtConfirmPassword->ResignFirstResponder();
    ShowOverlay();
    Client->ResetPasswordAsync(app_->DeviceIdentifier, app_->DeviceIdentifier, txtPassword->Text(),
                               app_->ResetUserName);
}

void ForgetPasswordViewController::OnResetPasswordCompleted(const Weak& screen, platform::RunLoop& loop,
                                                            const ResetPasswordCompletedEventArgs& e) {
    bool failed = false;
    bool reset = false;
    try {
        reset = e.Result();
    } catch (const std::exception&) {
        failed = true;
    }
    // The flags are captured by reference, which works only because OnMain waits for the step to
    // finish.
    OnMain(screen, loop, [&](ForgetPasswordViewController& self) { self.ShowResetResult(failed, reset); });
}

// Only a successful reset leaves the screen. After a failure or a refusal it stays open with both
// fields as they were, so the user can try again.
void ForgetPasswordViewController::ShowResetResult(bool failed, bool reset) {
    HideOverlay();
    if (failed) {
        MessageBanner::Show(ErrorTitle, FailureText, MessageBanner::InformationKind);
    } else if (reset) {
        MessageBanner::Show(SuccessTitle, ResetSucceededText, MessageBanner::SuccessKind);
        NavigationController()->PopViewController(true);
    } else {
        MessageBanner::Show(ErrorTitle, ResetFailedText, MessageBanner::ErrorKind);
    }
}

void ForgetPasswordViewController::OnPasswordFieldReturn() {
    txtPassword->ResignFirstResponder();
}

void ForgetPasswordViewController::OnConfirmFieldReturn() {
    txtConfirmPassword->ResignFirstResponder();
}

void ForgetPasswordViewController::ReleaseOutlets() {
    // The null checks allow a call before the outlets are connected, or a second call after they
    // were released.
    if (btnConfirm) btnConfirm->RemoveFromSuperview();
    btnConfirm.reset();
    // Loops over the addresses of the members, so that reset clears the members themselves and not
    // copies of the pointers.
    for (auto* outlet : {&txtConfirmPassword, &txtPassword}) {
        if (*outlet) (*outlet)->RemoveFromSuperview();
        outlet->reset();
    }
}

// Each toast replaces the previous one in LastToast, which keeps a reference to it after this
// method returns.
void ForgetPasswordViewController::ShowToast(const std::string& text) {
    LastToast = std::make_shared<ToastView>(text, ResetToastMilliseconds);
    LastToast->SetGravity(ToastGravity::Bottom, 0, 10);
    LastToast->Show();
}

// Makes a new overlay for each request, sized to the whole screen. The field lets HideOverlay find
// it when the result arrives.
void ForgetPasswordViewController::ShowOverlay() {
    Overlay = std::make_shared<LoadingOverlay>(platform::UIScreen::MainScreen()->Bounds(), LoadingText);
    View()->AddSubview(Overlay);
}

void ForgetPasswordViewController::HideOverlay() {
    // Does nothing if no overlay was ever made.
    if (Overlay) Overlay->Hide();
}

void ForgetPasswordViewController::OnMain(const Weak& screen, platform::RunLoop& loop,
                                          const std::function<void(ForgetPasswordViewController&)>& step) {
    loop.InvokeSync([&] {
        // The screen is locked inside the step, on the main loop, so it cannot be destroyed while
        // the step runs. If it is already gone, the result is dropped silently.
        if (auto self = screen.lock()) step(*self);
    });
}

}  // namespace hr
