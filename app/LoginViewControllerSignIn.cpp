// The sign-in road of LoginViewController: the login button, the Login request and its three
// outcomes, the device binding, and the success path through the shift list to the home tabs.
#include <algorithm>

#include "app/AppDelegate.h"
#include "app/AppTexts.h"
#include "app/HomeTabController.h"
#include "app/LoginViewController.h"
#include "app/SavedPasswordItem.h"
#include "app/SettingsKeys.h"
#include "app/SharedTexts.h"
#include "app/TextTrim.h"
#include "device/ShiftReminderScheduler.h"
#include "platform/store/Bundle.h"
#include "platform/store/UserDefaults.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextField.h"
#include "service/ConnectivityChecker.h"
#include "service/HrServiceClient.h"
#include "service/RecordReader.h"
#include "service/WireNames.h"
#include "views/MessageBanner.h"

namespace hr {

void LoginViewController::WireLoginHandlers() {
    auto* loop = &loop_;
    const auto screen = Self();
    Client->LoginCompleted.Subscribe([screen, loop](HrServiceClient&, const LoginCompletedEventArgs& e) {
        OnLoginCompleted(screen, *loop, e);
    });
    // Subscribed once per client, not once per request: every completion of an operation
    // reaches every handler subscribed to it on the client, so one reply is handled once.
    Client->GetShiftScheduleCompleted.Subscribe(
        [screen, loop](HrServiceClient&, const GetShiftScheduleCompletedEventArgs& e) {
            OnShiftScheduleReceived(screen, *loop, e);
        });
    Client->ApplyDeviceBindingCompleted.Subscribe(
        [screen, loop](HrServiceClient&, const ApplyDeviceBindingCompletedEventArgs& e) {
            OnDeviceBindingCompleted(screen, *loop, e);
        });
    loginTarget_ = btnLogin->AddTarget(
        [screen](const std::shared_ptr<platform::UIControl>&) {
            if (auto self = screen.lock()) self->LoginButtonClicked();
        },
        platform::UIControlEvent::TouchUpInside);
}

void LoginViewController::LoginButtonClicked() {
    if (ForcedUpdateDue()) {
        ShowToast(ForceUpdateToastText, ToastGravity::Bottom);
        return;
    }
    if (IsBlank(txtUserName->Text()) || IsBlank(txtPassword->Text())) {
        ShowToast(EmptyCredentialsText, ToastGravity::Bottom);
        return;
    }
    BackgroundTouchDown();
    ShowOverlay();
    if (ConnectivityChecker::GetInternetStatus() == ConnectionKind::None) {
        HideOverlay();
        MessageBanner::Show(ErrorTitle, NetworkErrorText, MessageBanner::ErrorKind);
        return;
    }
    const auto shortVersion = platform::Bundle::MainBundle().ObjectForInfoDictionaryKey(ShortVersionKey);
    Client->LoginAsync(txtUserName->Text(), txtPassword->Text(), App->DeviceIdentifier, App->DeviceIdentifier,
                       DeviceModel, SystemVersion,
                       WireNames::Current().VersionPrefix() + shortVersion.value_or(""));
}

void LoginViewController::OnLoginCompleted(const Weak& screen, platform::RunLoop& loop,
                                           const LoginCompletedEventArgs& e) {
    if (e.Error()) {
        OnMain(screen, loop, [](LoginViewController& self) { self.ShowLoginError(); });
        return;
    }
    UserRecord user;
    try {
        // A cancelled call throws here; an absent or null reply is no record.
        auto result = e.Result();
        if (!result) RecordReader::Refuse("the sign-in reply is empty");
        user = RecordReader::ReadUserRecord(*result);
        // Without a key nothing after the sign-in could be asked for: the reply is unusable.
        if (user.Success && user.UserKey.value_or("").empty())
            RecordReader::Refuse("the sign-in reply claims success without a user key");
    } catch (const std::exception&) {
        OnMain(screen, loop, [](LoginViewController& self) { self.ShowLoginException(); });
        return;
    }
    if (user.Success) {
        OnMain(screen, loop, [&user](LoginViewController& self) { self.OnLoginSucceeded(user); });
    } else if (user.Status == WireNames::Current().DeviceBindingStatus()) {
        OnMain(screen, loop, [&user](LoginViewController& self) { self.AskDeviceBinding(user); });
    } else {
        OnMain(screen, loop, [&user](LoginViewController& self) { self.ShowLoginFailure(user); });
    }
}

void LoginViewController::ShowLoginError() {
    HideOverlay();
    MessageBanner::Show(ErrorTitle, LoginErrorText, MessageBanner::ErrorKind);
}

void LoginViewController::ShowLoginException() {
    HideOverlay();
    MessageBanner::Show(ErrorTitle, FailureText, MessageBanner::ErrorKind);
}

void LoginViewController::ShowLoginFailure(const UserRecord& user) {
    MessageBanner::Show(LoginFailedTitle, user.Status.value_or(""), MessageBanner::ErrorKind);
    HideOverlay();
}

void LoginViewController::OnLoginSucceeded(const UserRecord& user) {
    auto& settings = platform::UserDefaults::StandardUserDefaults();
    settings.SetString(txtUserName->Text(), SavedUserNameKey);
    // Stored whatever RememberPassword says: that setting only decides whether the next
    // start puts it back into the field.
    SavedPasswordItem::Write(txtPassword->Text());
    settings.Synchronize();
    App->CurrentUser = user;
    App->UserProfile = user.Profile;
    App->UserKey = user.UserKey.value_or("");
    Client->GetShiftScheduleAsync(user.UserKey);
}

void LoginViewController::OnShiftScheduleReceived(const Weak& screen, platform::RunLoop& loop,
                                                  const GetShiftScheduleCompletedEventArgs& e) {
    std::optional<std::vector<ShiftRecord>> shifts;
    bool failed = false;
    if (e.Error()) {
        failed = true;
    } else {
        try {
            auto result = e.Result();
            if (!result) RecordReader::Refuse("the shift list reply is empty");
            shifts = RecordReader::ReadShiftList(*result);
        } catch (const std::exception&) {
            failed = true;
        }
    }
    // The list is stored in the main-thread step, before anything reads it there.
    OnMain(screen, loop, [&](LoginViewController& self) {
        self.App->Shifts = std::move(shifts);
        self.OpenHome(failed);
    });
}

void LoginViewController::OpenHome(bool shiftListFailed) {
    // Without a shift list the scheduler schedules nothing; earlier reminders go either way.
    ShiftReminderScheduler scheduler;
    scheduler.CancelReminders();
    scheduler.ScheduleReminders();
    HideOverlay();
    std::string alias = App->CurrentUser ? App->CurrentUser->PersonId.value_or("") : std::string();
    std::erase(alias, PushAliasStrip);
    auto& settings = platform::UserDefaults::StandardUserDefaults();
    settings.SetString(alias, PushAliasKey);
    settings.Synchronize();
    // A failed shift list does not keep a signed-in user out: no reminders, a banner, home.
    if (shiftListFailed) MessageBanner::Show(ErrorTitle, ShiftListFailedText, MessageBanner::ErrorKind);
    NavigationController()->PushViewController(std::make_shared<HomeTabController>(), true);
}

void LoginViewController::AskDeviceBinding(const UserRecord& user) {
    BindingUserKey = user.UserKey.value_or("");
    BindingMode = user.BindingMode.value_or("");
    HideOverlay();
    if (BindingMode != WireNames::Current().BindingInputMode()) {
        // The plain variant whenever a reply asks for it, also after an input variant.
        BindingAlert->SetMessage(BindingConfirmMessage);
        BindingAlert->SetAlertViewStyle(platform::UIAlertViewStyle::Default);
        BindingAlert->Show();
        return;
    }
    BindingAlert->SetMessage(BindingInputMessage);
    BindingAlert->SetAlertViewStyle(platform::UIAlertViewStyle::PlainTextInput);
    BindingAlert->Show();
    // The keyboard opens only when the user taps the field.
    auto field = BindingAlert->GetTextField(0);
    field->SetText("");
    field->ResignFirstResponder();
}

void LoginViewController::OnBindingAlertClicked(long buttonIndex) {
    if (buttonIndex != 1) return;
    std::string text;
    if (BindingMode == WireNames::Current().BindingInputMode()) {
        text = TrimWhiteSpace(BindingAlert->GetTextField(0)->Text());
        if (text.empty()) {
            MessageBanner::Show(ErrorTitle, BindingEmptyInputText, MessageBanner::ErrorKind);
            return;
        }
    }
    Client->ApplyDeviceBindingAsync(BindingUserKey, App->DeviceIdentifier, App->DeviceIdentifier, DeviceModel,
                                    SystemVersion, text);
    ShowOverlay();
}

void LoginViewController::OnDeviceBindingCompleted(const Weak& screen, platform::RunLoop& loop,
                                                   const ApplyDeviceBindingCompletedEventArgs& e) {
    bool bound = false;
    try {
        bound = e.Result();
    } catch (const std::exception&) {
        // A failed call must not leave the busy overlay up.
        OnMain(screen, loop, [](LoginViewController& self) { self.ShowBindingError(); });
        return;
    }
    OnMain(screen, loop, [bound](LoginViewController& self) {
        if (bound) {
            self.ShowBindingSucceeded();
        } else {
            self.ShowBindingFailed();
        }
    });
}

void LoginViewController::ShowBindingSucceeded() {
    HideOverlay();
    MessageBanner::Show(SuccessTitle, BindingSucceededText, MessageBanner::SuccessKind);
}

void LoginViewController::ShowBindingFailed() {
    HideOverlay();
    MessageBanner::Show(ErrorTitle, BindingFailedText, MessageBanner::ErrorKind);
}

void LoginViewController::ShowBindingError() {
    HideOverlay();
    MessageBanner::Show(ErrorTitle, FailureText, MessageBanner::ErrorKind);
}

}  // namespace hr
