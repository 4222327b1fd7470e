/*
 * Builds the sign-in screen and runs all of it except the sign-in request itself. ViewDidLoad has
 * to come first: it takes the session store, the installed version and the alerts that
 * ViewWillAppear then relies on. Each appearance replaces the service client, asks it for the
 * latest version and wires the login button again. The session store behind App links the parts:
 * the directory check fills it, and ForcedUpdateDue compares it with the installed version.
 * Service replies arrive through static handlers that hold the screen weakly and reach it through
 * OnMain.
 */
#include "app/LoginViewController.h"

#include "app/AppDelegate.h"
#include "app/AppTexts.h"
#include "app/DirectoryLookup.h"
#include "app/ForgetPasswordViewController.h"
#include "app/SavedPasswordItem.h"
#include "app/ServiceSetUpController.h"
#include "app/SettingsKeys.h"
#include "app/SharedTexts.h"
#include "app/TextTrim.h"
#include "device/DeviceModelInfo.h"
#include "platform/core/Environment.h"
#include "platform/store/Bundle.h"
#include "platform/store/UserDefaults.h"
#include "platform/ui/InterfaceFiles.h"
#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextField.h"
#include "service/HrServiceClient.h"
#include "service/RecordReader.h"
#include "service/ServiceConnector.h"
#include "service/ServiceTexts.h"
#include "service/WireNames.h"
#include "views/LoadingOverlay.h"
#include "views/MyToolBar.h"

namespace hr {
namespace {

using platform::CGRect;
using platform::UIControlEvent;
using platform::UIControlState;

constexpr int LoginToastMilliseconds = 5000;
constexpr double KeyboardShiftSeconds = 0.3;
// Distances in points the screen moves up while a field is edited. The password field sits lower
// (y 204 against 150), so it gets the larger shift.
constexpr double PasswordFieldShift = 60;
constexpr double UserNameFieldShift = 15;

std::shared_ptr<platform::UITextField> MakeField(CGRect frame, bool secure) {
    auto field = std::make_shared<platform::UITextField>(frame);
    field->SetBackground(platform::UIImage::FromFile(TextFieldBackgroundImage));
    field->SetSecureTextEntry(secure);
    return field;
}

// The sign-in screen's interface file: a background control that closes the keyboard, the
// two fields, the login button and the forgot-password button.
void BuildLoginInterface(platform::InterfaceFile& file) {
    const auto view = file.View();
    // Added before the other controls, so it lies beneath them and receives only the touches that
    // miss them.
    auto background = std::make_shared<platform::UIControl>(view->Bounds());
    background->SetAutoresizingMask(platform::UIViewAutoresizing::FlexibleDimensions);
    view->AddSubview(background);
    file.Action(background, UIControlEvent::TouchDown, "BackgroundTouchDown:");

    // Outlet and action names must agree with the selectors exported in the constructor: the
    // outlet txtUserName goes with setTxtUserName:, and the action names are repeated there letter
    // for letter.
    auto userName = file.Outlet("txtUserName", MakeField(CGRect(30, 150, 260, 44), false));
    auto password = file.Outlet("txtPassword", MakeField(CGRect(30, 204, 260, 44), true));
    auto login = file.Outlet("btnLogin", std::make_shared<platform::UIButton>(CGRect(30, 300, 260, 44)));
    login->SetTitle(LoginButtonTitle, UIControlState::Normal);
    login->SetBackgroundColor(platform::UIColor::FromRGB(0, 122, 255));
    login->SetTitleColor(platform::UIColor::White(), UIControlState::Normal);
    auto forget = file.Outlet("btnForget", std::make_shared<platform::UIButton>(CGRect(170, 354, 120, 30)));
    forget->SetTitleColor(platform::UIColor::FromRGB(0, 122, 255), UIControlState::Normal);
    // The list type is spelled out because the four pointers have different types, from which a
    // plain braced list can't deduce a common one.
    for (const std::shared_ptr<platform::UIView>& v :
         std::initializer_list<std::shared_ptr<platform::UIView>>{userName, password, login, forget})
        view->AddSubview(v);
    file.Action(userName, UIControlEvent::EditingDidEndOnExit, "TextFieldDidEndOnExit:");
    file.Action(password, UIControlEvent::EditingDidEndOnExit, "TextFieldDidEndOnExit:");
}

platform::UserDefaults& Settings() {
    return platform::UserDefaults::StandardUserDefaults();
}

}  // namespace

// The main loop is taken once here and handed to the service handlers, which run on other threads
// and need it before they may touch the screen.
LoginViewController::LoginViewController()
    : UIViewController(LoginNibName), loop_(platform::Environment::Current().MainLoop()) {
    ExportSelector("setBtnForget:", [this](const SelectorArgs& a) {
        btnForget = platform::ActionSender<platform::UIButton>(a);
    });
    ExportSelector("setBtnLogin:", [this](const SelectorArgs& a) {
        btnLogin = platform::ActionSender<platform::UIButton>(a);
    });
    ExportSelector("setTxtPassword:", [this](const SelectorArgs& a) {
        txtPassword = platform::ActionSender<platform::UITextField>(a);
    });
    ExportSelector("setTxtUserName:", [this](const SelectorArgs& a) {
        txtUserName = platform::ActionSender<platform::UITextField>(a);
    });
    ExportSelector("TextFieldDidEndOnExit:", [](const SelectorArgs& a) {
        if (auto field = platform::ActionSender<platform::UITextField>(a)) field->ResignFirstResponder();
    });
    ExportSelector("BackgroundTouchDown:", [this](const SelectorArgs&) { BackgroundTouchDown(); });
}

LoginViewController::~LoginViewController() = default;

void LoginViewController::Register() {
    platform::ClassRegistry::Register("LoginViewController",
                                      [] { return std::make_shared<LoginViewController>(); });
    platform::InterfaceFiles::Register(LoginNibName, BuildLoginInterface);
}

void LoginViewController::ViewWillDisappear(bool animated) {
    UIViewController::ViewWillDisappear(animated);
    // Hidden without animation, and only when the screen is inside a navigation controller.
    if (auto navigation = NavigationController()) navigation->SetToolbarHidden(true, false);
}

void LoginViewController::ViewWillAppear(bool animated) {
    UIViewController::ViewWillAppear(animated);
    // The screen appears again whenever a pushed screen is popped. The flag keeps a second label
    // and toolbar from being laid over the first.
    if (FirstAppearance) {
        AddVersionLabelAndToolbar();
        FirstAppearance = false;
    }
    // Checked at every appearance, so a due update is announced again each time the user comes
    // back.
    if (ForcedUpdateDue()) UpdateAlert->Show();
    // Drops the target added at the previous appearance. Without this, the third appearance would
    // leave three targets on the button and one tap would send three Login requests. Zero means
    // that no target is held.
    if (loginTarget_ != 0) btnLogin->RemoveTarget(loginTarget_);
    loginTarget_ = 0;
    Client = ServiceConnector().Client();
    // The loop is passed beside the weak screen pointer, so the handler needs no member of a
    // screen that may be gone when the reply comes.
    auto* loop = &loop_;
    Client->GetAppVersionCompleted.Subscribe(
        [screen = Self(), loop](HrServiceClient&, const GetAppVersionCompletedEventArgs& e) {
            OnAppVersionReceived(screen, *loop, e);
        });
    // Called after the subscription, so that even a quick reply finds its handler.
    Client->GetAppVersionAsync();
    // Needs the new Client, since it subscribes to that object's events, and the old target
    // removed, since it overwrites loginTarget_.
    WireLoginHandlers();
}

void LoginViewController::ViewDidLoad() {
    UIViewController::ViewDidLoad();
    SetBackground();
    // Taken before CheckServerConfiguration, which writes the directory values through this
    // pointer.
    App = AppDelegate::Shared().get();
    // Machine data: read in the invariant number format, whatever the device's.
    AppVersion = platform::Decimal::Parse(
        platform::Bundle::MainBundle().ObjectForInfoDictionaryKey(BuildVersionKey).value_or(""));
    DeviceModel = DeviceModelInfo().GetModelName(DeviceModelInfo::GetHardwareId());
    SystemVersion = platform::UIDevice::CurrentDevice()->SystemVersion();
    NavigationItem()->SetBackBarButtonItem(
        std::make_shared<platform::UIBarButtonItem>(BackButtonTitle, platform::UIBarButtonItemStyle::Plain));
    // The outlets are connected by now. Each field gets its own shift, used negative when editing
    // begins and positive when it ends.
    SetupTextField(txtPassword, PasswordFieldShift);
    SetupTextField(txtUserName, UserNameFieldShift);
    // Runs before LoadSavedCredentials, so the settings read there already have their defaults.
    InitDefaultSettings();
    ApplyTexts();
    btnForget->TouchUpInside.Subscribe([screen = Self()](const std::shared_ptr<platform::UIControl>&) {
        if (auto self = screen.lock()) self->ForgetButtonClicked();
    });
    LoadSavedCredentials();

    // Cancel is button 0 and OK is button 1, the index OnBindingAlertClicked acts on. One alert
    // serves both binding variants: AskDeviceBinding sets its message and style before each show.
    BindingAlert = std::make_shared<platform::UIAlertView>(
        "", BindingConfirmMessage, nullptr, CancelButtonText, std::vector<std::string>{OkButtonText});
    BindingAlert->Clicked.Subscribe(
        [screen = Self()](const std::shared_ptr<platform::UIAlertView>&, long index) {
            if (auto self = screen.lock()) self->OnBindingAlertClicked(index);
        });
    // Has a single button, so its index is 0, the value OnUpdateAlertClicked tests.
    UpdateAlert = std::make_shared<platform::UIAlertView>(UpdateAlertTitle, UpdateAlertMessage, nullptr,
                                                          UpdateButtonText);
    UpdateAlert->Clicked.Subscribe(
        [screen = Self()](const std::shared_ptr<platform::UIAlertView>&, long index) {
            if (auto self = screen.lock()) self->OnUpdateAlertClicked(index);
        });
    // Comes last because it may show UpdateAlert and, on failure, a toast over the finished
    // screen.
    CheckServerConfiguration();
}

void LoginViewController::DidReceiveMemoryWarning() {
    UIViewController::DidReceiveMemoryWarning();
}

void LoginViewController::ReleaseOutlets() {
    // The buttons and the text fields need separate loops, because a braced list of pointers must
    // have one element type. The outlets are null afterwards.
    for (auto* outlet : {&btnForget, &btnLogin}) {
        if (*outlet) (*outlet)->RemoveFromSuperview();
        outlet->reset();
    }
    for (auto* outlet : {&txtPassword, &txtUserName}) {
        if (*outlet) (*outlet)->RemoveFromSuperview();
        outlet->reset();
    }
}

void LoginViewController::SetBackground() {
    View()->SetBackgroundColor(platform::UIColor::FromRGB(237, 237, 237));
}

// The 4-point insets keep the border and corners of the background image unscaled while its middle
// stretches to the size of the field.
void LoginViewController::SetupTextField(const std::shared_ptr<platform::UITextField>& field, double shift) {
    if (auto background = field->Background())
        field->SetBackground(background->CreateResizableImage(platform::UIEdgeInsets(4, 4, 4, 4)));
    // Only makes room of 10 points on both sides of the text.
    auto padding = std::make_shared<platform::UIView>(CGRect(0, 0, 10, 10));
    field->SetLeftView(padding);
    field->SetLeftViewMode(platform::UITextFieldViewMode::Always);
    field->SetRightView(padding);
    field->SetRightViewMode(platform::UITextFieldViewMode::Always);
    // Moves the screen up while the field has the keyboard, relative to where it is then.
    field->EditingDidBegin.Subscribe([screen = Self(), shift](const std::shared_ptr<platform::UIControl>&) {
        if (auto self = screen.lock()) self->ShiftView(-shift);
    });
    // Undoes the shift made at the start. Going from the user name to the password adds 15 and -60
    // to an offset of -15, which gives -60 whichever event comes first; leaving the password then
    // returns it to 0.
    field->EditingDidEnd.Subscribe([screen = Self(), shift](const std::shared_ptr<platform::UIControl>&) {
        if (auto self = screen.lock()) self->ShiftView(shift);
    });
}

void LoginViewController::ShiftView(double dy) {
    auto view = View();
    auto frame = view->Frame();
    frame.Origin.Y += dy;
    // The lambda captures locals by reference, which relies on Animate running it before
    // returning.
    platform::UIView::Animate(KeyboardShiftSeconds, [&] { view->SetFrame(frame); });
}

// Replaces a missing or blank user name with an empty one and turns password remembering off when
// it was never set. An existing RememberPassword value is left as it is.
void LoginViewController::InitDefaultSettings() {
    auto& settings = Settings();
    auto userName = settings.StringForKey(SavedUserNameKey);
    if (!userName || IsBlank(*userName)) {
        settings.SetString("", SavedUserNameKey);
        settings.Synchronize();
    }
    if (!settings.StringForKey(RememberPasswordKey)) {
        settings.SetString(FalseText, RememberPasswordKey);
        settings.Synchronize();
    }
}

void LoginViewController::LoadSavedCredentials() {
    auto& settings = Settings();
    auto userName = settings.StringForKey(SavedUserNameKey);
    if (userName && !IsBlank(*userName)) txtUserName->SetText(*userName);
    // A missing setting is an empty optional and compares unequal, so the password is filled in
    // only for exactly TrueText.
    if (settings.StringForKey(RememberPasswordKey) == std::optional<std::string>(TrueText)) {
        auto password = SavedPasswordItem::Read();
        if (!IsBlank(password)) txtPassword->SetText(password);
    }
}

// BuildLoginInterface gives the login button its title but leaves the placeholders and the
// forgot-password title to be set here.
void LoginViewController::ApplyTexts() {
    txtUserName->SetPlaceholder(UserNamePlaceholder);
    txtPassword->SetPlaceholder(PasswordPlaceholder);
    btnForget->SetTitle(ForgetButtonTitle, UIControlState::Normal);
}

void LoginViewController::CheckServerConfiguration() {
    auto address = Settings().StringForKey(ServiceAddressKey);
    // Without a service address there is nothing to look up, so the user is sent to the set-up
    // screen and the directory is not asked.
    if (!address || address->empty()) {
        NavigationController()->PushViewController(std::make_shared<ServiceSetUpController>(), true);
        return;
    }
    ShowOverlay();
    try {
        // The reply is the return value, so the lines below wait for it. Both the normal path and
        // the catch block hide the overlay.
        auto reply = DirectoryLookup::Request(Settings().StringForKey(ServiceCodeKey));
        HideOverlay();
        // True only for a reply that is present and empty. An absent reply goes on to FirstEntry.
        if (reply == std::optional<std::string>("")) {
            ShowToast(NoServiceInfoText, ToastGravity::Bottom);
            return;
        }
        // Copied before the check below, because ForcedUpdateDue reads the session values.
        DirectoryLookup::CopyToSession(DirectoryLookup::FirstEntry(reply), *App);
        if (ForcedUpdateDue()) UpdateAlert->Show();
    } catch (const std::exception&) {
        // No connection, an unreadable reply, an empty list or a bad version: the screen
        // stays usable with the directory values it has.
        HideOverlay();
        ShowToast(FailureText, ToastGravity::Center);
    }
}

void LoginViewController::AddVersionLabelAndToolbar() {
    const auto frame = View()->Frame();
    const double width = frame.Width();
    const double height = frame.Height();
    auto label = std::make_shared<platform::UILabel>(CGRect(10, height - 35, 150, 40));
    label->SetFont(platform::UIFont::SystemFontOfSize(16));
    // Shows the short version, which is text for the user only. The update checks compare
    // AppVersion, read from BuildVersionKey.
    label->SetText(VersionLabelPrefix +
                   platform::Bundle::MainBundle().ObjectForInfoDictionaryKey(ShortVersionKey).value_or(""));
    label->SetBackgroundColor(platform::UIColor::Clear());
    View()->AddSubview(label);

    auto update = std::make_shared<platform::UIBarButtonItem>(
        platform::UIImage::FromFile(CheckUpdateButtonImage), platform::UIBarButtonItemStyle::Plain,
        [screen = Self()](const std::shared_ptr<platform::UIBarButtonItem>&) {
            if (auto self = screen.lock()) self->UpdateButtonClicked();
        });
    auto server = std::make_shared<platform::UIBarButtonItem>(
        platform::UIImage::FromFile(ServerButtonImage), platform::UIBarButtonItemStyle::Plain,
        [screen = Self()](const std::shared_ptr<platform::UIBarButtonItem>&) {
            if (auto self = screen.lock()) self->ServerButtonClicked();
        });
    auto toolbar = std::make_shared<MyToolBar>();
    // Anchored to the bottom right corner: in a view 320 wide and 568 high it covers x 220 to 300
    // and y 533 to 563.
    toolbar->SetFrame(CGRect(width - 100, height - 35, 80, 30));
    toolbar->SetBackgroundColor(platform::UIColor::Clear());
    toolbar->SetItems({update, server}, false);
    View()->AddSubview(toolbar);
}

// Due only when the session holds a newer version and its ForceUpdate equals the expected wire
// value. With 3.1 installed, a latest version of 3.2 with that value is due, while 3.1 is not.
// Also false before App is set. LoginButtonClicked refuses to sign in while this holds.
bool LoginViewController::ForcedUpdateDue() const {
    return App && App->LatestVersion > AppVersion &&
           App->ForceUpdate == WireNames::Current().ForceUpdateValue();
}

void LoginViewController::OnUpdateAlertClicked(long buttonIndex) {
    // App needs no check here, because the alert is shown only after ForcedUpdateDue returned
    // true, which requires it.
    if (buttonIndex == 0) platform::UIApplication::SharedApplication()->OpenUrl(App->DownloadAddress);
}

void LoginViewController::UpdateButtonClicked() {
    // Unlike the forced update, this ignores ForceUpdate: any latest version that differs from the
    // installed one opens the download address.
    if (App->LatestVersion == AppVersion) {
        ShowToast(LatestVersionText, ToastGravity::Bottom);
        return;
    }
    platform::UIApplication::SharedApplication()->OpenUrl(App->DownloadAddress);
}

void LoginViewController::ServerButtonClicked() {
    NavigationController()->PushViewController(std::make_shared<ServiceSetUpController>(), true);
}

void LoginViewController::ForgetButtonClicked() {
    const auto userName = TrimWhiteSpace(txtUserName->Text());
    if (userName.empty()) {
        ShowToast(EmptyUserNameText, ToastGravity::Bottom);
        return;
    }
    // The name travels through the session and not as a constructor argument, so it is stored
    // before the push.
    App->ResetUserName = userName;
    NavigationController()->PushViewController(std::make_shared<ForgetPasswordViewController>(), true);
}

void LoginViewController::OnAppVersionReceived(const Weak& screen, platform::RunLoop& loop,
                                               const GetAppVersionCompletedEventArgs& e) {
    // Kept and never read; a failed call or an unreadable reply leaves the last one.
    if (e.Error() || e.Cancelled()) return;
    std::optional<AppVersionRecord> record;
    try {
        // Result is read only after the error and cancel checks, as it throws for a cancelled
        // call. A null result leaves the record empty, and the check below drops it.
        if (auto result = e.Result()) record = RecordReader::ReadAppVersion(*result);
    } catch (const std::exception&) {
        return;
    }
    if (!record) return;
    // Stored on the main thread, so that two replies never write it at once.
    OnMain(screen, loop, [&record](LoginViewController& self) {
        // OnMain waits for the step, so the captured reference to the local record is still valid
        // when it is moved out.
        if (self.App) self.App->AppVersionInfo = std::move(record);
    });
}

void LoginViewController::BackgroundTouchDown() {
    // The fields are checked because ReleaseOutlets clears them.
    if (txtUserName) txtUserName->ResignFirstResponder();
    if (txtPassword) txtPassword->ResignFirstResponder();
}

void LoginViewController::ShowToast(const std::string& text, ToastGravity gravity) {
    LastToast = std::make_shared<ToastView>(text, LoginToastMilliseconds);
    LastToast->SetGravity(gravity, 0, 10);
    LastToast->Show();
}

void LoginViewController::ShowOverlay() {
    // Each call makes a new overlay and HideOverlay reaches only the latest, so one must be hidden
    // before the next is shown.
    Overlay = std::make_shared<LoadingOverlay>(platform::UIScreen::MainScreen()->Bounds(), LoadingText);
    View()->AddSubview(Overlay);
}

void LoginViewController::HideOverlay() {
    if (Overlay) Overlay->Hide();
}

LoginViewController::Weak LoginViewController::Self() {
    // Needs a shared_ptr that already owns the screen, so it can't be used in the constructor.
    return platform::SharedFrom<LoginViewController>(this);
}

void LoginViewController::OnMain(const Weak& screen, platform::RunLoop& loop,
                                 const std::function<void(LoginViewController&)>& step) {
    loop.InvokeSync([&] {
        // The pointer is locked on the main thread, inside the step: a screen that is gone by then
        // is skipped, and a living one is kept alive until the step ends. Capturing by reference
        // relies on InvokeSync waiting.
        if (auto self = screen.lock()) step(*self);
    });
}

}  // namespace hr
