#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sensors/CLLocation.h"
#include "platform/sensors/CLLocationManager.h"
#include "web/BranchInfo.h"
#include "web/WebPageScreen.h"

namespace hr {

// The company's maintenance page of one branch: the branch's record goes to the page after
// every finished load, and while the screen is shown it follows the device's location, which
// it hands to the page (in BD-09) when the page asks.
class MaintainBranchInfoViewController : public WebPageScreen {
  public:
    MaintainBranchInfoViewController() = default;
    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_MaintainBranchInfoViewController"; }

    // Set by the opener before the screen loads.
    hr::BranchInfo BranchInfo;
    // A new one on every appearance; stopped when the screen disappears.
    std::shared_ptr<platform::CLLocationManager> LocationManager;
    // The last fix since the latest appearance.
    std::optional<platform::CLLocation> LastLocation;

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void OnLoadFinished() override;

    // Hands the last fix to the page; never waits for one.
    void SendLocation();
    void OnLocationsUpdated(const std::vector<platform::CLLocation>& locations);
    void OnUpdatedLocation(const platform::CLLocation& location);

  protected:
    void PerformCommand(const std::string& command) override;

  private:
    // Converts the fix and hands it to the page; false when the page did not take it.
    bool HandLocationToPage(const platform::CLLocation& fix);
};

}  // namespace hr
