/*
 * Turns a choice made on a web list into a native screen. ViewDidLoad builds the web view and
 * loads the list address with the user's key. The page then sends a command, and PerformCommand
 * pulls the values out of the page by script into one record, which it moves into a new
 * maintenance screen and pushes.
 */
#include "web/QueryBranchInfoViewController.h"

#include "app/AppDelegate.h"
#include "platform/ui/UINavigationController.h"
#include "web/BranchInfo.h"
#include "web/BranchTexts.h"
#include "web/ListTexts.h"
#include "web/MaintainBranchInfoViewController.h"
#include "web/PageTexts.h"

namespace hr {

void QueryBranchInfoViewController::Register() {
    platform::ClassRegistry::Register("Zerakmoor_QueryBranchInfoViewController",
                                      [] { return std::make_shared<QueryBranchInfoViewController>(); });
}

void QueryBranchInfoViewController::ViewDidLoad() {
    WebPageScreen::ViewDidLoad();
    CreateWebView(FrameRule::FullView);
    AddBridge();
    SubscribeLoadEvents();
    auto app = AppDelegate::Shared();
    LoadPage(PageAddress(BranchListPageFormat, app->WebBaseAddress, {app->UserKey}), app->WebBaseAddress);
}

void QueryBranchInfoViewController::PerformCommand(const std::string& command) {
    if (command != OpenBranchCommand) return;
    // Fields 1 to 7 from the branch scripts, field 8 from the script the form lists share.
    static constexpr PageScript Scripts[BranchInfo::FieldCount] = {
        BranchField1Script, BranchField2Script, BranchField3Script, BranchField4Script,
        BranchField5Script, BranchField6Script, BranchField7Script, FormField20Script};
    BranchInfo branch;
    // Field numbers start at 1 and the table at 0, so Field(1) takes Scripts[0] and Field(8) takes
    // Scripts[7]. The table order therefore decides which value lands in which field.
    for (int number = 1; number <= BranchInfo::FieldCount; ++number)
        branch.Field(number) = RunPageScript(Scripts[number - 1]);
    auto maintenance = std::make_shared<MaintainBranchInfoViewController>();
    maintenance->BranchInfo = std::move(branch);
    // Without a navigation controller nothing is shown, and the new screen with its values is
    // released on return.
    if (auto navigation = NavigationController()) navigation->PushViewController(maintenance, true);
}

void QueryBranchInfoViewController::ViewWillAppear(bool animated) {
    WebPageScreen::ViewWillAppear(animated);
    SetToolbarHidden(true);
    SetHidesBottomBarWhenPushed(true);
    RunPageScript(BranchListRefreshScript);
}

void QueryBranchInfoViewController::ViewWillDisappear(bool animated) {
    WebPageScreen::ViewWillDisappear(animated);
    // Undoes the hiding done in ViewWillAppear, so the next screen does not inherit a hidden
    // toolbar.
    SetToolbarHidden(false);
}

}  // namespace hr
