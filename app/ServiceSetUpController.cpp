/*
 * Asks for a service code, looks it up and stores the result for the sign-in. ViewDidLoad wires
 * the outlets of the interface file, shows the stored code and hooks up the button;
 * SubmitButtonClicked then runs the lookup under a loading overlay. A success fills the app
 * delegate's session data, writes code and address to the user defaults and goes back. An empty
 * code, an empty reply or an exception ends in a toast and leaves the screen open.
 */
#include "app/ServiceSetUpController.h"

#include "app/AppDelegate.h"
#include "app/AppTexts.h"
#include "app/DirectoryLookup.h"
#include "app/SettingsKeys.h"
#include "app/SharedTexts.h"
#include "app/TextTrim.h"
#include "platform/store/UserDefaults.h"
#include "platform/ui/InterfaceFiles.h"
#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextField.h"
#include "service/ServiceTexts.h"
#include "views/LoadingOverlay.h"

namespace hr {
namespace {

using platform::CGRect;

constexpr int SetUpToastMilliseconds = 5000;

// The set-up screen's interface file: the code field and the submit button below it.
void BuildServiceSetUpInterface(platform::InterfaceFile& file) {
    const auto view = file.View();
    view->SetBackgroundColor(platform::UIColor::FromRGB(237, 237, 237));
    // The width is only a start value; InitView fits the field to the view's width.
    auto code = file.Outlet("txtService", std::make_shared<platform::UITextField>(CGRect(0, 40, 320, 50)));
    code->SetBorderStyle(platform::UITextBorderStyle::RoundedRect);
    code->SetBackgroundColor(platform::UIColor::White());
    auto submit = file.Outlet("btnSubmit", std::make_shared<platform::UIButton>(CGRect(20, 120, 280, 44)));
    submit->SetBackgroundColor(platform::UIColor::FromRGB(0, 122, 255));
    submit->SetTitleColor(platform::UIColor::White(), platform::UIControlState::Normal);
    view->AddSubview(code);
    view->AddSubview(submit);
    // The selector is the one the constructor exports. Return is also handled by the subscription
    // in ViewDidLoad; both only give up the keyboard focus, so running both changes nothing.
    file.Action(code, platform::UIControlEvent::EditingDidEndOnExit, "FieldDidEndOnExit:");
}

}  // namespace

ServiceSetUpController::ServiceSetUpController() : UIViewController(ServiceSetUpNibName) {
    // The two outlet setters are named after the outlets "btnSubmit" and "txtService" in the
    // interface file; rename both sides together.
    ExportSelector("setBtnSubmit:", [this](const SelectorArgs& a) {
        btnSubmit = platform::ActionSender<platform::UIButton>(a);
    });
    ExportSelector("setTxtService:", [this](const SelectorArgs& a) {
        txtService = platform::ActionSender<platform::UITextField>(a);
    });
    ExportSelector("FieldDidEndOnExit:", [this](const SelectorArgs&) {
        if (txtService) txtService->ResignFirstResponder();
    });
}

ServiceSetUpController::~ServiceSetUpController() = default;

void ServiceSetUpController::Register() {
    platform::ClassRegistry::Register("ServiceSetUpController",
                                      [] { return std::make_shared<ServiceSetUpController>(); });
    platform::InterfaceFiles::Register(ServiceSetUpNibName, BuildServiceSetUpInterface);
}

void ServiceSetUpController::ViewWillDisappear(bool animated) {
    UIViewController::ViewWillDisappear(animated);
    if (auto navigation = NavigationController()) navigation->SetNavigationBarHidden(true, false);
}

void ServiceSetUpController::ViewWillAppear(bool animated) {
    UIViewController::ViewWillAppear(animated);
    // This screen has a title bar with a back button.
    if (auto navigation = NavigationController()) navigation->SetNavigationBarHidden(false, false);
}

void ServiceSetUpController::ViewDidLoad() {
    UIViewController::ViewDidLoad();
    // A plain pointer without ownership: the delegate has to outlive this screen.
    App = AppDelegate::Shared().get();
    // The handlers hold the screen weakly because the screen owns the controls and the controls
    // own the handlers; a strong pointer would keep all of them alive.
    const std::weak_ptr<ServiceSetUpController> screen = platform::SharedFrom<ServiceSetUpController>(this);
    txtService->EditingDidEndOnExit.Subscribe([screen](const std::shared_ptr<platform::UIControl>&) {
        if (auto self = screen.lock()) self->OnServiceFieldReturn();
    });
    InitView();
    LoadServiceCode();
    btnSubmit->TouchUpInside.Subscribe([screen](const std::shared_ptr<platform::UIControl>&) {
        if (auto self = screen.lock()) self->SubmitButtonClicked();
    });
}

void ServiceSetUpController::DidReceiveMemoryWarning() {
    UIViewController::DidReceiveMemoryWarning();
}

void ServiceSetUpController::InitView() {
    txtService->SetPlaceholder(ServiceCodePlaceholder);
    btnSubmit->SetTitle(SubmitButtonTitle, platform::UIControlState::Normal);
    btnSubmit->SetImage(nullptr, platform::UIControlState::Highlighted);
    SetTitle(ServiceSetUpTitle);
    txtService->SetFrame(CGRect(0, 40, View()->Frame().Width(), 50));
}

void ServiceSetUpController::LoadServiceCode() {
    txtService->SetText(
        platform::UserDefaults::StandardUserDefaults().StringForKey(ServiceCodeKey).value_or(""));
}

void ServiceSetUpController::OnServiceFieldReturn() {
    txtService->ResignFirstResponder();
}

void ServiceSetUpController::SubmitButtonClicked() {
    // White space alone counts as no code: the lookup is not asked, and the placeholder text
    // serves as the hint.
    const auto code = TrimWhiteSpace(txtService->Text());
    if (code.empty()) {
        ShowToast(ServiceCodePlaceholder, ToastGravity::Bottom);
        return;
    }
    txtService->ResignFirstResponder();
    Overlay = std::make_shared<LoadingOverlay>(platform::UIScreen::MainScreen()->Bounds(), LoadingText);
    View()->AddSubview(Overlay);
    try {
        auto reply = DirectoryLookup::Request(code);
        HideOverlay();
        // Matches a reply that is there but empty. A missing reply, nullopt, is not equal to it
        // and goes on to FirstEntry.
        if (reply == std::optional<std::string>("")) {
            ShowToast(NoServiceInfoText, ToastGravity::Bottom);
            return;
        }
        // Reading the entry and copying it to the session come before the first SetString, so an
        // exception in either leaves the code and address settings untouched.
        const auto entry = DirectoryLookup::FirstEntry(reply);
        DirectoryLookup::CopyToSession(entry, *App);
        // The code the lookup succeeded with, so the sign-in screen's next check sends it too.
        auto& settings = platform::UserDefaults::StandardUserDefaults();
        settings.SetString(code, ServiceCodeKey);
        settings.Synchronize();
        // An entry without an address stores the empty text, which also replaces the address of an
        // earlier code.
        settings.SetString(entry.ServiceAddress.value_or(""), ServiceAddressKey);
        settings.Synchronize();
        NavigationController()->PopViewController(true);
    } catch (const std::exception&) {
        // No connection, an unreadable reply, an empty list or a bad version: the settings
        // stay as they were.
        HideOverlay();
        ShowToast(FailureText, ToastGravity::Center);
    }
}

void ServiceSetUpController::ReleaseOutlets() {
    // After this both outlets are null, and InitView, LoadServiceCode and SubmitButtonClicked use
    // them without a check, so those may run again only once the outlets are refilled.
    if (btnSubmit) btnSubmit->RemoveFromSuperview();
    btnSubmit.reset();
    if (txtService) txtService->RemoveFromSuperview();
    txtService.reset();
}

void ServiceSetUpController::ShowToast(const std::string& text, ToastGravity gravity) {
    LastToast = std::make_shared<ToastView>(text, SetUpToastMilliseconds);
    LastToast->SetGravity(gravity, 0, 10);
    LastToast->Show();
}

void ServiceSetUpController::HideOverlay() {
    // There is no overlay before the first submit. When reading the reply fails, this runs twice
    // for the same overlay, once after the request and once in the exception handler.
    if (Overlay) Overlay->Hide();
}

}  // namespace hr
