/*
 * Shows the user's attendance exception list as a web page and opens a chosen record in the
 * form-editing screen. Loading picks the page by Mode and takes the session and a copy of the
 * profile, which later paths are built from. The page drives the screen through bridge commands:
 * PerformCommand either goes back or calls OpenChosenRecord. That method queries the page by
 * script value by value, gathers the answers in a FormInfo and pushes the new screen with it.
 */
#include "web/ExceptionViewController.h"

#include <optional>

#include "app/AppDelegate.h"
#include "app/SharedTexts.h"
#include "platform/ui/UINavigationController.h"
#include "web/EditFormViewController.h"
#include "web/HistoryTexts.h"
#include "web/ListFormPath.h"
#include "web/ListTexts.h"
#include "web/WebBridge.h"

namespace hr {
namespace {

// The display text of a record's status code; none for a code the client does not know.
std::optional<std::string> StatusText(const std::string& code) {
    // The page sends a code while the form shows words: "2" gives "Approved". An unknown code such
    // as "7" gives no value, so Field7 reaches the form page as null.
    if (code == ExceptionStatusA) return ExceptionStatusTextA;
    if (code == ExceptionStatusB) return ExceptionStatusTextB;
    if (code == ExceptionStatusC) return ExceptionStatusTextC;
    return std::nullopt;
}

}  // namespace

void ExceptionViewController::Register() {
    platform::ClassRegistry::Register("Zerakmoor_ExceptionViewController",
                                      [] { return std::make_shared<ExceptionViewController>(); });
}

void ExceptionViewController::ViewDidLoad() {
    WebPageScreen::ViewDidLoad();
    CreateWebView(FrameRule::StatusBar);
    App = AppDelegate::Shared();
    // A sign-in reply without a profile leaves the default values, never a stop.
    Profile = App->UserProfile.value_or(UserProfileRecord{});
    AddBridge();
    SubscribeLoadEvents();
    const char* path = Mode == ExceptionModeB ? ExceptionListPathB : ExceptionListPathA;
    LoadPage(webbridge::FormatText(ListPageFormat, {App->WebBaseAddress, path, webbridge::PercentEncode(App->UserKey)}),
             App->WebBaseAddress);
}

void ExceptionViewController::ViewWillAppear(bool animated) {
    WebPageScreen::ViewWillAppear(animated);
    SetToolbarHidden(true);
    SetHidesBottomBarWhenPushed(true);
    // Runs on each appearance, so the list is also asked to refresh when the user comes back from
    // a form.
    RunPageScript(ExceptionRefreshScript);
}

void ExceptionViewController::ViewWillDisappear(bool animated) {
    WebPageScreen::ViewWillDisappear(animated);
    SetToolbarHidden(false);
}

void ExceptionViewController::PerformCommand(const std::string& command) {
    if (command == OpenExceptionFormCommand) {
        OpenChosenRecord();
    } else if (command == BackCommand) {
        // The page's Back link leaves the list, as on the form history.
        if (auto navigation = NavigationController()) navigation->PopViewController(true);
    }
}

void ExceptionViewController::OpenChosenRecord() {
    auto read = [this](PageScript script) { return RunPageScript(script); };
    const auto kind = read(FormKindScript);
    FormInfo info;
    info.Field13 = read(FormField13Script);
    info.Field7 = StatusText(read(ExceptionStatusScript));
    info.Field9 = read(FormField9Script);
    info.Field14 = read(ExceptionField14Script);
    info.Field15 = read(ExceptionField15Script);
    info.Field16 = read(FormField16Script);
    info.Field17 = read(FormField17Script);
    info.Field18 = read(FormField18Script);
    info.Field19 = read(ExceptionField19Script);
    auto form = std::make_shared<EditFormViewController>();
    form->ListPageValue = read(ListPageValueScript);
    const bool modeA = Mode == ExceptionModeA;
    // In mode A these five fields stay unset and go out as null, which differs from a field whose
    // script answered with empty text.
    if (!modeA) {
        info.Field1 = read(ExceptionField1Script);
        info.Field6 = read(FormField6Script);
        info.Field20 = read(FormField20Script);
        info.Field23 = read(FormField23Script);
        info.Field22 = read(ExceptionField22Script);
    }

    // Mode picks the pair and the form kind picks within it: mode A with kind "C" gives
    // ExceptionEditPath1, mode A with another kind ExceptionEditPath2.
    const bool kindC = kind == FormKindC;
    const char* path = modeA ? (kindC ? ExceptionEditPath1 : ExceptionEditPath2)
                             : (kindC ? ExceptionEditPath3 : ExceptionEditPath4);
    form->PageTitle = modeA ? ExceptionFormTitleA : ExceptionFormTitleB;
    // The values fill the format's "{}" in order, user key first. A profile without Field3 gives
    // an empty last value, so the path keeps its shape.
    form->PagePath = ListFormPath(path, {App->UserKey, Profile.Field3.value_or("")});
    form->FormInfo = std::move(info);
    if (auto navigation = NavigationController()) navigation->PushViewController(form, true);
}

}  // namespace hr
