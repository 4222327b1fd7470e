/*
 * Carries a punch from the button tap to its result: the tap fixes the newest position as BD-09
 * text, the scan yields two codes, and one request sends both. Location updates only overwrite
 * LastLocation, so a tap never waits for a fix and is refused when none is held. The button,
 * location, scanner and client callbacks hold the screen weakly and look it up again when they
 * run. ViewDidLoad has to run before a scan, because it makes the result card that the scan and
 * its reply use.
 */
#include "device/AttendanceViewController.h"

#include <cmath>
#include <optional>
#include <typeinfo>

#include "app/AppDelegate.h"
#include "app/SharedTexts.h"
#include "device/CoordinateConverter.h"
#include "device/CoordinateText.h"
#include "device/DeviceTexts.h"
#include "device/ScanTextReader.h"
#include "platform/core/Environment.h"
#include "platform/core/NSObject.h"
#include "platform/ui/InterfaceFiles.h"
#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "service/HrServiceClient.h"
#include "service/RecordReader.h"
#include "service/ServiceConnector.h"
#include "service/WireNames.h"
#include "views/CustomOverlayView.h"
#include "views/LoadingOverlay.h"
#include "views/MessageBanner.h"
#include "views/ShowPunchInfoView.h"

namespace hr {

namespace {

// The outlet name goes with the setter selector that the constructor exports, so the two have to
// be renamed together.
void BuildAttendanceInterface(platform::InterfaceFile& file) {
    auto root = file.View();
    root->SetBackgroundColor(platform::UIColor::White());
    auto button =
        file.Outlet("btnScanBarCode", std::make_shared<platform::UIButton>(platform::UIButtonType::System));
    // Centred on a width of 320 (40 + 240 + 40); the flexible margins below let the button keep
    // its size and shift when the root view is wider.
    button->SetFrame({40, 200, 240, 60});
    button->SetTitle(ScanButtonTitle, platform::UIControlState::Normal);
    button->SetBackgroundColor(platform::UIColor::FromRGB(255, 119, 0));
    button->SetTitleColor(platform::UIColor::White(), platform::UIControlState::Normal);
    button->TitleLabel()->SetFont(platform::UIFont::SystemFontOfSize(20));
    button->SetAutoresizingMask(platform::UIViewAutoresizing::FlexibleMargins);
    root->AddSubview(button);
}

// Turns a failed cast into null, so the screen can still be constructed without this delegate;
// AfterScan then sends an empty user key. Other exceptions pass through.
std::shared_ptr<AppDelegate> SharedAppDelegate() {
    try {
        return AppDelegate::Shared();
    } catch (const std::bad_cast&) {
        return nullptr;
    }
}

}  // namespace

// loop_ is bound to the main loop of the environment current at construction, and that loop has to
// outlive the screen.
AttendanceViewController::AttendanceViewController()
    : UIViewController(AttendanceNibName), loop_(platform::Environment::Current().MainLoop()) {
    App = SharedAppDelegate();
    Client = ServiceConnector().Client();
    Scanner = std::make_shared<platform::BarcodeScanner>();
    // The button arrives through this setter when the interface is connected; until then
    // btnScanBarCode is null.
    ExportSelector("setBtnScanBarCode:", [this](const SelectorArgs& args) {
        btnScanBarCode = platform::ActionSender<platform::UIButton>(args);
    });
}

// Has to run before the screen is first made by class name or its view is built from the interface
// name.
void AttendanceViewController::Register() {
    platform::ClassRegistry::Register("AttendanceViewController",
                                      [] { return std::make_shared<AttendanceViewController>(); });
    platform::InterfaceFiles::Register(AttendanceNibName, BuildAttendanceInterface);
}

// Needs a shared_ptr that already owns the screen, so it cannot be used in the constructor;
// subscriptions are therefore made later.
AttendanceViewController::Weak AttendanceViewController::Self() {
    return platform::SharedFrom<AttendanceViewController>(this);
}

void AttendanceViewController::ViewDidLoad() {
    UIViewController::ViewDidLoad();
    const Weak screen = Self();
    auto clicked = [screen](const std::shared_ptr<platform::UIControl>&) {
        if (auto self = screen.lock()) self->ScanButtonClicked();
    };
    // Dropping this screen's earlier subscription first keeps one tap from starting two scans if
    // the view loads again with the same button.
    btnScanBarCode->TouchUpInside.UnsubscribeKey(this);
    btnScanBarCode->TouchUpInside.Subscribe(this, clicked);
    // The card is new on each load, so its retry button has no earlier subscription to remove.
    // Retry runs the same full flow, with the position held at that moment.
    PunchCard = std::make_shared<ShowPunchInfoView>();
    PunchCard->RetryButton->TouchUpInside.Subscribe(this, clicked);
    View()->AddSubview(PunchCard);
}

void AttendanceViewController::ViewWillAppear(bool animated) {
    UIViewController::ViewWillAppear(animated);
    LocationManager = std::make_shared<platform::CLLocationManager>();
    LocationManager->SetDesiredAccuracy(platform::CLLocationManager::AccuracyBest);
    // A fix from an earlier visit must not be sent as the present position; until a new one
    // arrives, ScanAndPunch refuses.
    LastLocation.reset();
    const Weak screen = Self();
    const auto device = platform::UIDevice::CurrentDevice();
    // Exactly one of the two events is subscribed: the list form from system version 6.0 on, the
    // single-position form before it.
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
    // From iOS 8 on, an app has to ask for permission before it receives positions; older systems
    // lack this request.
    if (device->CheckSystemVersion(8, 0)) LocationManager->RequestWhenInUseAuthorization();
    if (platform::CLLocationManager::LocationServicesEnabled()) LocationManager->StartUpdatingLocation();
    if (auto navigation = NavigationController()) navigation->SetToolbarHidden(true, animated);
    // Undoes the disabling that follows a successful punch, so coming back to the screen allows
    // another one.
    btnScanBarCode->SetEnabled(true);
}

// Stops the updates but keeps the manager and the last position until the next appearance replaces
// them. The toolbar hidden on appearing is shown again for the next screen.
void AttendanceViewController::ViewWillDisappear(bool animated) {
    UIViewController::ViewWillDisappear(animated);
    if (LocationManager) LocationManager->StopUpdatingLocation();
    if (auto navigation = NavigationController()) navigation->SetToolbarHidden(false, animated);
}

void AttendanceViewController::DidReceiveMemoryWarning() {
    UIViewController::DidReceiveMemoryWarning();
}

// Core Location delivers the list oldest first, so the last element is the newest. An empty list
// leaves the earlier position in place.
void AttendanceViewController::OnLocationsUpdated(const std::vector<platform::CLLocation>& locations) {
    if (!locations.empty()) LastLocation = locations.back();
}

void AttendanceViewController::OnUpdatedLocation(const platform::CLLocation& location) {
    LastLocation = location;
}

void AttendanceViewController::ScanButtonClicked() {
    ScanAndPunch();
}

std::string AttendanceViewController::DecodeScanText(const std::string& text) {
    return ScanTextReader::DecodeScanText(text);
}

void AttendanceViewController::ScanAndPunch() {
    // The position at hand now is the one sent, whatever arrives during the scan.
    std::optional<CoordinateConverter::Coordinate> position;
    // The order matters: the BD-09 step expects GCJ-02 input, so the device's WGS-84 position has
    // to be shifted to GCJ-02 first.
    if (LastLocation)
        position =
            CoordinateConverter::Gcj02ToBd09(CoordinateConverter::Wgs84ToGcj02(LastLocation->Coordinate));
    // A position that is no number is no fix: it would go out as "nan" or "inf".
    if (!position || !std::isfinite(position->Longitude) || !std::isfinite(position->Latitude)) {
        MessageBanner::Show(ErrorTitle, NoLocationText, MessageBanner::ErrorKind);
        PunchCard->Show(false);
        return;
    }
    const auto& bd = *position;
    // Formatted before the scan and captured by value below, because the callback can run after
    // this method has returned.
    const std::string longitude = CoordinateText::Format(bd.Longitude);
    const std::string latitude = CoordinateText::Format(bd.Latitude);

    Scanner->UseCustomOverlay = true;
    Scanner->CustomOverlay = std::make_shared<CustomOverlayView>(Scanner, TorchButtonTitle, CancelButtonText);
    const Weak screen = Self();
    Scanner->Scan([screen, longitude, latitude](const platform::BarcodeScanner::Outcome& outcome) {
        if (auto self = screen.lock()) self->AfterScan(outcome, longitude, latitude);
    });
}

// A scanner error, a cancel and an unreadable text each end here, before the busy overlay appears,
// so the overlay stands only for a request about to be sent.
void AttendanceViewController::AfterScan(const platform::BarcodeScanner::Outcome& outcome,
                                         const std::string& longitude, const std::string& latitude) {
    if (outcome.Error) return ShowPunchFailed();
    if (!outcome.Result) return;  // cancelled: nothing to say
    const auto codes = ScanTextReader::ReadCodes(outcome.Result->Text);
    if (!codes) {
        MessageBanner::Show(ErrorTitle, InvalidScanText, MessageBanner::ErrorKind);
        return;
    }
    Overlay = std::make_shared<LoadingOverlay>(platform::UIScreen::MainScreen()->Bounds(), LoadingText);
    View()->AddSubview(Overlay);
    // Once per client: every completion reaches every handler on the client, so one reply
    // must meet one handler.
    if (!punchHandlerSubscribed_) {
        // The handler stays on the client and may run after the screen is gone, so it captures the
        // loop's address rather than reaching loop_ through this.
        auto* loop = &loop_;
        Client->SubmitPunchCompleted.Subscribe(
            [screen = Self(), loop](HrServiceClient&, const SubmitPunchCompletedEventArgs& e) {
                OnPunchCompleted(screen, *loop, e);
            });
        punchHandlerSubscribed_ = true;
    }
    const auto app = App.lock();
    // Longitude goes before latitude here, the reverse of CoordinateConverter's order. Both are
    // strings, so a swap would still compile.
    Client->SubmitPunchAsync(app ? app->UserKey : std::string(), codes->First, codes->Second, longitude,
                             latitude);
}

// The weak pointer is locked inside the call on the loop, and the temporary shared_ptr keeps the
// screen alive until ShowPunchOutcome returns. InvokeSync blocks, which keeps the captured
// references valid.
void AttendanceViewController::OnPunchCompleted(const Weak& screen, platform::RunLoop& loop,
                                                const SubmitPunchCompletedEventArgs& e) {
    // The person may have left the screen while the request ran (the busy overlay covers only
    // the screen): the back office has the punch all the same, so the outcome is still told.
    loop.InvokeSync([&] { ShowPunchOutcome(screen.lock().get(), e); });
}

void AttendanceViewController::ShowPunchResult(const SubmitPunchCompletedEventArgs& e) {
    ShowPunchOutcome(this, e);
}

void AttendanceViewController::ShowPunchOutcome(AttendanceViewController* screen,
                                                const SubmitPunchCompletedEventArgs& e) {
    // Stays empty for a failed request, a missing result and a result that is not text; all three
    // end in the same general failure banner.
    std::optional<std::string> reply;
    if (!e.Error()) {
        try {
            const auto result = e.Result();
            if (result) reply = RecordReader::ReadString(*result);
            if (!reply) RecordReader::Refuse("the punch reply holds no text");
        } catch (const std::exception&) {
            reply.reset();
        }
    }
    // Comes before the outcome is sorted, so no branch can leave the screen covered.
    if (screen) screen->HideOverlay();
    // The banner is window-wide; the card and the button belong to a screen still there.
    // No JSON string: nothing the person could read as the back office's answer.
    if (!reply) {
        MessageBanner::Show(ErrorTitle, PunchFailedText, MessageBanner::ErrorKind);
    } else if (*reply == WireNames::Current().PunchSuccessReply()) {
        // Only an exact match with the success reply counts as success. Any other text, even one
        // differing in a single character, is shown to the person as it came, with the failure
        // card.
        MessageBanner::Show(SuccessTitle, PunchSucceededText, MessageBanner::SuccessKind);
        if (screen) {
            screen->PunchCard->Show(true);
            // The button stays disabled until ViewWillAppear enables it again.
            screen->btnScanBarCode->SetEnabled(false);
        }
    } else {
        MessageBanner::Show(ErrorTitle, *reply, MessageBanner::ErrorKind);
        if (screen) screen->PunchCard->Show(false);
    }
}

void AttendanceViewController::ShowPunchFailed() {
    HideOverlay();
    MessageBanner::Show(ErrorTitle, PunchFailedText, MessageBanner::ErrorKind);
}

// Does nothing before the first request. The pointer is kept afterwards, so a later scanner error
// calls Hide again on the overlay of an earlier request.
void AttendanceViewController::HideOverlay() {
    if (Overlay) Overlay->Hide();
}

void AttendanceViewController::SetScreenTitle() {
    NavigationItem()->SetTitle(AttendanceTitle);
}

// Drops only this reference; the root view still holds the button. The outlet has to be connected
// again before ViewWillAppear or a successful punch uses it.
void AttendanceViewController::ReleaseOutlets() {
    btnScanBarCode.reset();
}

}  // namespace hr
