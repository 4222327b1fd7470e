#pragma once

#include <memory>
#include <string>

#include "service/UserProfileRecord.h"
#include "web/WebPageScreen.h"

namespace hr {

class AppDelegate;

// The user's attendance exception records in one of two modes (ExceptionModeA,
// ExceptionModeB). A record of the page opens in the form-editing screen with its status
// code shown as text.
class ExceptionViewController : public WebPageScreen {
  public:
    ExceptionViewController() = default;
    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_ExceptionViewController"; }

    std::string Mode;

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;

    // Taken when the view loads: paths use the profile of that moment; the user key is read
    // from the session each time.
    std::shared_ptr<AppDelegate> App;
    UserProfileRecord Profile;

  protected:
    void PerformCommand(const std::string& command) override;

  private:
    void OpenChosenRecord();
};

}  // namespace hr
