#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/RunLoop.h"
#include "platform/sensors/BarcodeScanner.h"
#include "platform/sensors/CLLocationManager.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIViewController.h"
#include "service/SubmitPunchCompletedEventArgs.h"

namespace hr {

class AppDelegate;
class HrServiceClient;
class LoadingOverlay;
class ShowPunchInfoView;

// The attendance punch: one button takes the newest position, converts it to BD-09, scans
// the punch bar code with the camera, and sends the two codes of its text with the position
// to the back office; the outcome is a banner and the result card.
class AttendanceViewController : public platform::UIViewController {
  public:
    AttendanceViewController();
    static void Register();
    std::string ExportedClassName() const override { return "AttendanceViewController"; }

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void DidReceiveMemoryWarning() override;

    void ScanButtonClicked();
    // Runs until the scanner opens (or the flow ends); the rest follows the scan.
    void ScanAndPunch();
    // Base-64, then the bytes as UTF-8.
    static std::string DecodeScanText(const std::string& text);
    void OnLocationsUpdated(const std::vector<platform::CLLocation>& locations);
    void OnUpdatedLocation(const platform::CLLocation& location);
    // Main thread: the outcome of a punch request.
    void ShowPunchResult(const SubmitPunchCompletedEventArgs& e);
    // Nothing calls these.
    void SetScreenTitle();
    void ReleaseOutlets();

    std::shared_ptr<platform::CLLocationManager> LocationManager;
    std::optional<platform::CLLocation> LastLocation;
    // Weak: the delegate's window holds this screen.
    std::weak_ptr<AppDelegate> App;
    std::shared_ptr<HrServiceClient> Client;
    std::shared_ptr<platform::BarcodeScanner> Scanner;
    std::shared_ptr<LoadingOverlay> Overlay;
    std::shared_ptr<ShowPunchInfoView> PunchCard;
    std::shared_ptr<platform::UIButton> btnScanBarCode;

  private:
    using Weak = std::weak_ptr<AttendanceViewController>;

    void AfterScan(const platform::BarcodeScanner::Outcome& outcome, const std::string& longitude,
                   const std::string& latitude);
    static void OnPunchCompleted(const Weak& screen, platform::RunLoop& loop,
                                 const SubmitPunchCompletedEventArgs& e);
    // The banner always; the card and the button only with a screen (null once it is gone).
    static void ShowPunchOutcome(AttendanceViewController* screen, const SubmitPunchCompletedEventArgs& e);
    void ShowPunchFailed();
    void HideOverlay();
    Weak Self();

    platform::RunLoop& loop_;
    bool punchHandlerSubscribed_ = false;
};

}  // namespace hr
