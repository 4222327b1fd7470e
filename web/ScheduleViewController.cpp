/*
 * Shows the schedule page and keeps a native toggle button in step with the page's own view.
 * ViewDidLoad loads the page, and each ViewWillAppear builds a new button and puts it in the
 * navigation bar. A tap goes to OnSwitchClicked, which runs the page's switch script and then
 * swaps the picture according to ShowingFirstImage. Load failures pass through a filter before the
 * base class sees them.
 */
#include "web/ScheduleViewController.h"

#include "app/AppDelegate.h"
#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationItem.h"
#include "web/PageTexts.h"

namespace hr {
namespace {

// ASCII only: the engine sets the process locale from the environment, and a locale's own
// case rules (a Turkish dotless i) must not change whether the command is found.
std::string Upper(std::string text) {
    // Changes only a to z, in its own copy of the text; other bytes, including those of multi-byte
    // characters, stay as they are.
    for (auto& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

void ScheduleViewController::Register() {
    platform::ClassRegistry::Register("Zerakmoor_ScheduleViewController",
                                      [] { return std::make_shared<ScheduleViewController>(); });
}

void ScheduleViewController::ViewDidLoad() {
    WebPageScreen::ViewDidLoad();
    CreatePlainWebView();
    auto app = AppDelegate::Shared();
    LoadPage(PageAddress(SchedulePageFormat, app->WebBaseAddress, {app->UserKey}), app->WebBaseAddress);
    SubscribeLoadEvents();
    AddBridge();
}

// Accepts each request without looking at it. DecideLoad returns this answer, so it replaces the
// base class's decision for this screen.
bool ScheduleViewController::HandleShouldStartLoad(const std::shared_ptr<platform::UIWebView>&,
                                                   const platform::NSUrlRequest&, platform::UIWebViewNavigationType) {
    return true;
}

void ScheduleViewController::OnLoadFailed(const platform::NSError& error) {
    // A failure that names the branch command is the page's own affair: no alert.
    if (Upper(error.LocalizedDescription).find(Upper(OpenBranchCommand)) != std::string::npos) {
        HideOverlay();
        return;
    }
    WebPageScreen::OnLoadFailed(error);
}

void ScheduleViewController::ViewWillAppear(bool animated) {
    WebPageScreen::ViewWillAppear(animated);
    SetToolbarHidden(true);
    SwitchButton = std::make_shared<platform::UIButton>(platform::CGRect(0, 0, 20, 20));
    SwitchButton->SetBackgroundImage(platform::UIImage::FromFile(ScheduleSwitchImage), platform::UIControlState::Normal);
    SwitchButton->SetAccessibilityIdentifier("ScheduleSwitch");
    // The screen owns the button and the button owns its handler, so the handler holds the screen
    // weakly to avoid a cycle.
    std::weak_ptr<ScheduleViewController> screen = platform::SharedFrom<ScheduleViewController>(this);
    SwitchButton->TouchUpInside.Subscribe([screen](const std::shared_ptr<platform::UIControl>&) {
        if (auto self = screen.lock()) self->OnSwitchClicked();
    });
    NavigationItem()->SetRightBarButtonItem(std::make_shared<platform::UIBarButtonItem>(SwitchButton));
}

void ScheduleViewController::OnSwitchClicked() {
    RunPageScript(ScheduleSwitchScript);
    // The flag is read before it is flipped: a tap while it is true shows the alternate picture
    // and leaves it false, and the next tap brings the first picture back. Flipping it earlier
    // would choose the wrong picture.
    SwitchButton->SetBackgroundImage(
        platform::UIImage::FromFile(ShowingFirstImage ? ScheduleSwitchAltImage : ScheduleSwitchImage),
        platform::UIControlState::Normal);
    ShowingFirstImage = !ShowingFirstImage;
}

void ScheduleViewController::ViewWillDisappear(bool animated) {
    WebPageScreen::ViewWillDisappear(animated);
    SetToolbarHidden(false);
}

}  // namespace hr
