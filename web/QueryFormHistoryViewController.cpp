/*
 * Shows a web list of past forms and opens native form screens from it. Mode is tested through
 * LeaveMode at each step and picks the list path, the bar buttons, the fields read and the path
 * and title of the next screen, so it has to be set before the view loads and stay unchanged
 * afterwards. ViewDidLoad also takes the App and Profile that the later handlers use. Page
 * commands arrive in PerformCommand and button taps in the two click handlers; the values of a
 * chosen row are fetched from the page by script just before the push.
 */
#include "web/QueryFormHistoryViewController.h"

#include "app/AppDelegate.h"
#include "app/SharedTexts.h"
#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "web/ApplyFormViewController.h"
#include "web/EditFormViewController.h"
#include "web/HistoryTexts.h"
#include "web/LeaveInfoDetailViewController.h"
#include "web/ListFormPath.h"
#include "web/ListTexts.h"
#include "web/WebBridge.h"
#include "web/WebTexts.h"

namespace hr {
namespace {

// Makes a 20 by 20 button whose x sets its left edge: the callers pass 0 and 20, so the two frames
// touch without overlapping.
std::shared_ptr<platform::UIButton> BarButton(double x, const char* image, const char* name) {
    auto button = std::make_shared<platform::UIButton>(platform::CGRect(x, 0, 20, 20));
    button->SetBackgroundImage(platform::UIImage::FromFile(image), platform::UIControlState::Normal);
    // The button shows only a background picture: the name is how a person points at it.
    button->SetAccessibilityIdentifier(name);
    return button;
}

}  // namespace

void QueryFormHistoryViewController::Register() {
    platform::ClassRegistry::Register("Zerakmoor_QueryFormHistoryViewController",
                                      [] { return std::make_shared<QueryFormHistoryViewController>(); });
}

// An exact comparison: an empty or unknown Mode counts as the second kind rather than as an error.
bool QueryFormHistoryViewController::LeaveMode() const {
    return Mode == FormKindA;
}

void QueryFormHistoryViewController::ViewDidLoad() {
    WebPageScreen::ViewDidLoad();
    CreateWebView(FrameRule::FullView);
    App = AppDelegate::Shared();
    // A sign-in reply without a profile leaves the default values, never a stop.
    Profile = App->UserProfile.value_or(UserProfileRecord{});
    AddBridge();
    SubscribeLoadEvents();

    // The handlers hold the screen weakly because the screen owns the buttons and the buttons own
    // the handlers. A strong capture would close that ring and keep the screen alive after it is
    // popped. Once the screen is gone, lock() gives null and the tap does nothing.
    std::weak_ptr<QueryFormHistoryViewController> screen =
        platform::SharedFrom<QueryFormHistoryViewController>(this);
    NewFormButton = BarButton(0, AddButtonImage, "NewForm");
    NewFormButton->TouchUpInside.Subscribe([screen](const std::shared_ptr<platform::UIControl>&) {
        if (auto self = screen.lock()) self->OnNewFormClicked();
    });
    LeaveBalanceButton = BarButton(20, LeaveBalanceImage, "LeaveBalance");
    LeaveBalanceButton->TouchUpInside.Subscribe([screen](const std::shared_ptr<platform::UIControl>&) {
        if (auto self = screen.lock()) self->OnLeaveBalanceClicked();
    });

    const char* path = FormHistoryPathB;
    if (LeaveMode()) {
        path = FormHistoryPathA;
        // The first item is the rightmost: the leave balance at the edge, the new form beside it.
        NavigationItem()->SetRightBarButtonItems({std::make_shared<platform::UIBarButtonItem>(LeaveBalanceButton),
                                                  std::make_shared<platform::UIBarButtonItem>(NewFormButton)});
    } else {
        NavigationItem()->SetRightBarButtonItem(std::make_shared<platform::UIBarButtonItem>(NewFormButton));
    }
    // Only the key is percent-encoded: a reserved character in it must not change the address,
    // while the path has to keep its own separators.
    LoadPage(webbridge::FormatText(ListPageFormat, {App->WebBaseAddress, path, webbridge::PercentEncode(App->UserKey)}),
             App->WebBaseAddress);
}

void QueryFormHistoryViewController::ViewWillAppear(bool animated) {
    WebPageScreen::ViewWillAppear(animated);
    SetToolbarHidden(true);
    SetHidesBottomBarWhenPushed(true);
    RunPageScript(FormHistoryRefreshScript);
}

void QueryFormHistoryViewController::ViewWillDisappear(bool animated) {
    WebPageScreen::ViewWillDisappear(animated);
    SetToolbarHidden(false);
}

void QueryFormHistoryViewController::PerformCommand(const std::string& command) {
    if (command == OpenHistoryFormCommand) {
        OpenChosenForm();
    } else if (command == BackCommand) {
        if (auto navigation = NavigationController()) navigation->PopViewController(true);
    }
}

void QueryFormHistoryViewController::OpenChosenForm() {
    // Each call runs one script in the list page, so the values describe the row chosen at that
    // moment. They are read before the push, while this screen is still in front.
    auto read = [this](PageScript script) { return RunPageScript(script); };
    FormInfo info;
    info.Field1 = read(AttachmentNameScript);
    info.Field6 = read(FormField6Script);
    info.Field8 = read(HistoryField8Script);
    info.Field19 = read(HistoryField19Script);
    info.Field20 = read(FormField20Script);
    info.Field21 = read(FormField21Script);
    info.Field23 = read(FormField23Script);
    info.Field22 = read(HistoryField22Script);
    // Just one branch runs: the first kind fills Field10 and leaves Field11 and Field12 as
    // FormInfo created them, the second kind does the reverse.
    if (LeaveMode()) {
        info.Field10 = read(HistoryField10Script);
    } else {
        info.Field11 = read(HistoryField11Script);
        info.Field12 = read(HistoryField12Script);
    }

    auto form = std::make_shared<EditFormViewController>();
    if (LeaveMode()) {
        // A profile value that is not set becomes an empty text, so the path still receives its
        // two arguments in the same positions.
        form->PagePath = ListFormPath(HistoryEditPathA, {App->UserKey, Profile.Field1.value_or("")});
        form->PageTitle = HistoryEditTitleA;
    } else {
        form->PagePath = ListFormPath(HistoryEditPathB, {App->UserKey, Profile.Field2.value_or("")});
        form->PageTitle = HistoryEditTitleB;
    }
    form->ListPageValue = read(ListPageValueScript);
    form->FormInfo = std::move(info);
    if (auto navigation = NavigationController()) navigation->PushViewController(form, true);
}

void QueryFormHistoryViewController::OnNewFormClicked() {
    auto form = std::make_shared<ApplyFormViewController>();
    // The list page's value is handed on for new forms too, as OpenChosenForm does for existing
    // ones.
    form->ListPageValue = RunPageScript(ListPageValueScript);
    if (LeaveMode()) {
        form->PagePath = ListFormPath(NewFormPathA, {App->UserKey, Profile.Field1.value_or("")});
        form->PageTitle = NewFormTitleA;
    } else {
        // The second kind's path takes four arguments, the key and then profile fields 2, 4 and 5,
        // where the first kind takes two. The order must match the path's format.
        form->PagePath = ListFormPath(NewFormPathB, {App->UserKey, Profile.Field2.value_or(""),
                                               Profile.Field4.value_or(""), Profile.Field5.value_or("")});
        form->PageTitle = NewFormTitleB;
    }
    if (auto navigation = NavigationController()) navigation->PushViewController(form, true);
}

void QueryFormHistoryViewController::OnLeaveBalanceClicked() {
    if (auto navigation = NavigationController())
        navigation->PushViewController(std::make_shared<LeaveInfoDetailViewController>(), true);
}

}  // namespace hr
