/*
 * Lists items awaiting approval in a web page and opens the native screen that fits the chosen
 * one. Each load request passes through DecideLoad to HandleApprovalCommand, which evens out the
 * letter case of the scheme before the base class's HandleWebCommand decides. The page's command
 * then reaches PerformCommand, which selects one of three openers. Each opener builds a screen,
 * gives it a title and a path carrying the user's key, and ends in Push. App is set in ViewDidLoad
 * and the openers read it without a check, so they must not run before the view has loaded.
 */
#include "web/QueryToApprovalViewController.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "app/AppDelegate.h"
#include "app/SharedTexts.h"
#include "platform/ui/SharedFrom.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "web/ApprovalPhoneChangeViewController.h"
#include "web/ApprovalTexts.h"
#include "web/ApprovalTrip.h"
#include "web/EditFormViewController.h"
#include "web/ListTexts.h"
#include "web/WebBridge.h"
#include "web/WebTexts.h"

namespace hr {
namespace {

// Letter case by ASCII alone: a scheme is ASCII, and the user's locale must not change it.
std::string AsciiLower(std::string text) {
    // The loop works on its own copy and shifts only A to Z: 'Q' is 81, and 81 - 65 + 97 gives
    // 113, 'q'. Digits, punctuation and bytes above 127 pass through unchanged.
    for (auto& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

void QueryToApprovalViewController::Register() {
    platform::ClassRegistry::Register("Zerakmoor_QueryToApprovalViewController",
                                      [] { return std::make_shared<QueryToApprovalViewController>(); });
}

void QueryToApprovalViewController::ViewDidLoad() {
    WebPageScreen::ViewDidLoad();
    CreateWebView(FrameRule::StatusBar);
    App = AppDelegate::Shared();
    AddBridge();
    SubscribeLoadEvents();
    LoadPage(PageAddress(ApprovalListPageFormat, App->WebBaseAddress, {App->UserKey}), App->WebBaseAddress);
    // The refresh item belongs to this screen's navigation item, so its handler keeps a weak
    // pointer; a strong one would make the screen hold itself alive.
    std::weak_ptr<QueryToApprovalViewController> screen =
        platform::SharedFrom<QueryToApprovalViewController>(this);
    NavigationItem()->SetRightBarButtonItem(std::make_shared<platform::UIBarButtonItem>(
        platform::UIBarButtonSystemItem::Refresh, [screen](const std::shared_ptr<platform::UIBarButtonItem>&) {
            if (auto self = screen.lock()) self->OnRefreshClicked();
        }));
}

void QueryToApprovalViewController::ViewWillAppear(bool animated) {
    WebPageScreen::ViewWillAppear(animated);
    SetToolbarHidden(true);
    SetHidesBottomBarWhenPushed(true);
    RunPageScript(ApprovalRefreshScript);
}

void QueryToApprovalViewController::ViewWillDisappear(bool animated) {
    WebPageScreen::ViewWillDisappear(animated);
    SetToolbarHidden(false);
}

void QueryToApprovalViewController::DidReceiveMemoryWarning() {
    WebPageScreen::DidReceiveMemoryWarning();
}

void QueryToApprovalViewController::OnRefreshClicked() {
    RunPageScript(ApprovalRefreshScript);
}

// Returns the load decision: true lets the request go on. A request without an address, or with a
// scheme other than the bridge's, is answered with true here and never reaches the command
// handling.
bool QueryToApprovalViewController::HandleApprovalCommand(const std::shared_ptr<platform::UIWebView>& webView,
                                                          const platform::NSUrlRequest& request,
                                                          platform::UIWebViewNavigationType type) {
    const auto& url = request.Url();
    if (!url) return true;
    const auto& scheme = url->Scheme();
    const auto lower = AsciiLower(scheme);
    if (lower != BridgeScheme) return true;
    // A scheme already in lower case needs no rebuilding, so the original request goes on
    // untouched.
    if (lower == scheme) return HandleWebCommand(webView, request, type);
    // The same address with its scheme in lower case takes the common bridge road (origin
    // check included).
    const auto& address = url->AbsoluteString();
    // Only the scheme is replaced: for a scheme of 3 characters, "ABC:x" becomes "abc" plus ":x",
    // and the rest keeps its case because commands are compared exactly. The min keeps the start
    // within the text, since substr throws when the start lies past the end.
    auto same = platform::NSUrl::FromString(lower + address.substr(std::min(scheme.size(), address.size())));
    // The scheme has already matched the bridge's, so an address that cannot be rebuilt is refused
    // instead of being loaded as an ordinary page.
    if (!same) return false;
    return HandleWebCommand(webView, platform::NSUrlRequest(same), type);
}

void QueryToApprovalViewController::PerformCommand(const std::string& command) {
    // No back command: the list is left by the navigation bar.
    if (command == OpenPhoneChangeCommand) {
        OpenPhoneChange();
    } else if (command == OpenFormCommand) {
        OpenForm();
    } else if (command == OpenTripApprovalCommand) {
        OpenTripApproval();
    }
}

void QueryToApprovalViewController::OpenPhoneChange() {
    auto screen = std::make_shared<ApprovalPhoneChangeViewController>();
    struct Value {
        std::string* Target;
        PageScript Script;
    };
    // Each row pairs a member of the new screen with the script that yields its value. The
    // pointers stay valid because the local shared pointer keeps the screen alive throughout. A
    // new value needs its row and a larger array size.
    const std::array<Value, 14> values{{
        {&screen->Value1, PhoneChangeValue1Script},
        {&screen->Value2, PhoneChangeValue2Script},
        {&screen->Value3, PhoneChangeValue3Script},
        {&screen->Value4, PhoneChangeValue4Script},
        {&screen->Value5, PhoneChangeValue5Script},
        {&screen->Value6, PhoneChangeValue6Script},
        {&screen->Value7, PhoneChangeValue7Script},
        {&screen->Value8, PhoneChangeValue8Script},
        {&screen->Value9, PhoneChangeValue9Script},
        {&screen->Value10, PhoneChangeValue10Script},
        {&screen->Value11, PhoneChangeValue11Script},
        {&screen->Value12, PhoneChangeValue12Script},
        {&screen->Value13, PhoneChangeValue13Script},
        {&screen->Value14, PhoneChangeValue14Script},
    }};
    // The rows are const, which fixes the pointers but not the strings they point to, so writing
    // through them is allowed.
    for (const auto& [value, script] : values) *value = RunPageScript(script);
    screen->PageTitle = PhoneChangeTitle;
    screen->PagePath = webbridge::FormatText(PhoneChangePathFormat, {webbridge::PercentEncode(App->UserKey)});
    Push(screen);
}

void QueryToApprovalViewController::OpenForm() {
    FormInfo record;
    struct Field {
        std::optional<std::string>* Target;
        PageScript Script;
    };
    // The targets point into the local record, so it must be filled before it is moved into the
    // screen below. Numbers and script names do not always match: Field1 comes from the attachment
    // name script, and Field3 and Field4 share scripts with the phone change. Fields without a
    // row, such as Field11, Field12 and Field23, keep their initial state.
    const std::array<Field, 17> fields{{
        {&record.Field6, FormField6Script},
        {&record.Field1, AttachmentNameScript},
        {&record.Field2, ApprovalField2Script},
        {&record.Field3, PhoneChangeValue3Script},
        {&record.Field4, PhoneChangeValue4Script},
        {&record.Field5, ApprovalField5Script},
        {&record.Field10, ApprovalField10Script},
        {&record.Field8, ApprovalField8Script},
        {&record.Field13, FormField13Script},
        {&record.Field9, FormField9Script},
        {&record.Field16, FormField16Script},
        {&record.Field17, FormField17Script},
        {&record.Field18, FormField18Script},
        {&record.Field19, ApprovalField19Script},
        {&record.Field20, FormField20Script},
        {&record.Field21, FormField21Script},
        {&record.Field22, ApprovalField22Script},
    }};
    // Assigning a text sets the optional even when the script returned an empty one, so a listed
    // field counts as present but empty, unlike a field without a row.
    for (const auto& [field, script] : fields) *field = RunPageScript(script);
    auto screen = std::make_shared<EditFormViewController>();
    screen->FormInfo = std::move(record);

    struct Kind {
        const char* Code;
        const char* Title;
        const char* Path;
    };
    static constexpr std::array<Kind, 4> kinds{{
        {FormKindA, ApprovalFormTitleA, ApprovalFormPathA},
        {FormKindB, ApprovalFormTitleB, ApprovalFormPathB},
        {FormKindC, ApprovalFormTitleC, ApprovalFormPathC},
        {FormKindD, ApprovalFormTitleD, ApprovalFormPathD},
    }};
    // Another kind leaves title and path unset: an untitled screen on the web base address.
    const auto kind = RunPageScript(FormKindScript);
    // The code is compared by content and letter case, and the first match ends the search. Title
    // and path come from the same row, so they cannot be mixed between kinds.
    for (const auto& candidate : kinds) {
        if (kind != candidate.Code) continue;
        screen->PageTitle = candidate.Title;
        screen->PagePath = webbridge::FormatText(candidate.Path, {webbridge::PercentEncode(App->UserKey)});
        break;
    }
    Push(screen);
}

// Unlike the other two openers, this one reads no values from the list page; the trip screen gets
// just its title and its path.
void QueryToApprovalViewController::OpenTripApproval() {
    auto screen = std::make_shared<ApprovalTrip>();
    screen->PageTitle = TripApprovalTitle;
    screen->PagePath = webbridge::FormatText(TripApprovalPathFormat, {webbridge::PercentEncode(App->UserKey)});
    Push(screen);
}

// Without a navigation controller the new screen is dropped, along with the values already read
// for it.
void QueryToApprovalViewController::Push(const std::shared_ptr<platform::UIViewController>& screen) {
    if (auto navigation = NavigationController()) navigation->PushViewController(screen, true);
}

}  // namespace hr
