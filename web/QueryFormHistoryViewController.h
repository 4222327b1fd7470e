#pragma once

#include <memory>
#include <string>

#include "platform/ui/UIButton.h"
#include "service/UserProfileRecord.h"
#include "web/WebPageScreen.h"

namespace hr {

class AppDelegate;

// The user's past forms of one kind (Mode: FormKindA, or any other value for the second
// kind). A row of the page opens in the form-editing screen; the bar buttons open a new form
// and, for FormKindA, the leave balance.
class QueryFormHistoryViewController : public WebPageScreen {
  public:
    QueryFormHistoryViewController() = default;
    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_QueryFormHistoryViewController"; }

    std::string Mode;

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;

    void OnNewFormClicked();
    void OnLeaveBalanceClicked();

    // Taken when the view loads: paths use the profile of that moment; the user key is read
    // from the session each time.
    std::shared_ptr<AppDelegate> App;
    UserProfileRecord Profile;
    std::shared_ptr<platform::UIButton> NewFormButton;
    std::shared_ptr<platform::UIButton> LeaveBalanceButton;

  protected:
    void PerformCommand(const std::string& command) override;

  private:
    bool LeaveMode() const;
    void OpenChosenForm();
};

}  // namespace hr
