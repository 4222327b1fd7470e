/*
 * Builds the home screen from code, fills it from the session's user and opens the feature
 * screens. The registered interface builder creates the views, and the setters exported by the
 * constructor store them in the outlet members. ViewDidLoad then copies the user, writes the
 * labels, loads the photo and turns the granted function list into menu buttons. A button carries
 * only its feature number, which OpenFeature maps to a screen and OpenMenuScreen pushes. The
 * appear and disappear methods switch the bars that this screen shares with the screens pushed
 * above it.
 */
#include "app/HomeViewController.h"

#include <array>
#include <stdexcept>

#include "app/AppDelegate.h"
#include "app/HomeTexts.h"
#include "app/SharedTexts.h"
#include "device/AttendanceViewController.h"
#include "platform/core/NSObject.h"
#include "platform/ui/InterfaceFiles.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UINavigationController.h"
#include "views/MenuGridLayout.h"
#include "views/MessageBanner.h"
#include "web/ExceptionViewController.h"
#include "web/HistoryTexts.h"
#include "web/ListTexts.h"
#include "web/QueryBranchInfoViewController.h"
#include "web/QueryFormHistoryViewController.h"
#include "web/QueryToApprovalViewController.h"
#include "web/ScheduleViewController.h"
#include "web/TripHistory.h"

namespace hr {
namespace {

// Pairs the code looked for in the user's function list with the bundle image of its button.
struct Feature {
    const char* code;
    const char* image;
};

// The menu's features in button order; feature n is at index n - 1.
constexpr std::array<Feature, 10> Features = {{
    {FeatureCode1, FeatureImage1},
    {FeatureCode2, FeatureImage2},
    {FeatureCode3, FeatureImage3},
    {FeatureCode4, FeatureImage4},
    {FeatureCode5, FeatureImage5},
    {FeatureCode6, FeatureImage6},
    {FeatureCode7, FeatureImage7},
    {FeatureCode8, FeatureImage8},
    {FeatureCode9, FeatureImage9},
    {FeatureCode10, FeatureImage10},
}};
// A feature number, not an index: this button takes its title from the client's own text instead
// of the granted entry.
constexpr int TitledByScreenFeature = 10;

constexpr float MenuSpacing = 220;
constexpr platform::CGSize ScrollContentSize{320, 600};

// Each outlet name given here has its counterpart among the setters exported by the constructor,
// such as "lblHeader" and "setLblHeader:". Rename both together, or the member is left unset.
// Views added later lie above earlier ones, so the background has to come first.
void BuildHomeInterface(platform::InterfaceFile& file) {
    auto root = file.View();
    const auto bounds = root->Bounds();
    root->SetBackgroundColor(platform::UIColor::White());

    auto background = file.Outlet("backgroundImageView", std::make_shared<platform::UIImageView>(bounds));
    background->SetAutoresizingMask(platform::UIViewAutoresizing::FlexibleDimensions);
    root->AddSubview(background);
    // Under the header views: the grid starts below them.
    auto scroll = file.Outlet("scrollView", std::make_shared<platform::UIScrollView>(bounds));
    root->AddSubview(scroll);

    auto header =
        file.Outlet("lblHeader", std::make_shared<platform::UILabel>(platform::CGRect(0, 20, 320, 30)));
    header->SetTextAlignment(platform::UITextAlignment::Center);
    header->SetFont(platform::UIFont::BoldSystemFontOfSize(18));
    root->AddSubview(header);
    // StyleHeadImage rounds the corners by half the frame height, here 50, so the frame must stay
    // square for the photo to be a circle.
    auto photo = file.Outlet("headImageView",
                             std::make_shared<platform::UIImageView>(platform::CGRect(20, 70, 100, 100)));
    root->AddSubview(photo);
    auto name =
        file.Outlet("lblUserName", std::make_shared<platform::UILabel>(platform::CGRect(135, 85, 170, 30)));
    name->SetFont(platform::UIFont::BoldSystemFontOfSize(20));
    root->AddSubview(name);
    auto info =
        file.Outlet("lblUserInfo", std::make_shared<platform::UILabel>(platform::CGRect(135, 125, 170, 24)));
    info->SetFont(platform::UIFont::SystemFontOfSize(14));
    info->SetTextColor(platform::UIColor::DarkGray());
    root->AddSubview(info);
}

}  // namespace

HomeViewController::HomeViewController() : UIViewController(HomeNibName) {
    ExportSelector("setBackgroundImageView:", [this](const SelectorArgs& args) {
        backgroundImageView = platform::ActionSender<platform::UIImageView>(args);
    });
    ExportSelector("setHeadImageView:", [this](const SelectorArgs& args) {
        headImageView = platform::ActionSender<platform::UIImageView>(args);
    });
    ExportSelector("setLblHeader:", [this](const SelectorArgs& args) {
        lblHeader = platform::ActionSender<platform::UILabel>(args);
    });
    ExportSelector("setLblUserInfo:", [this](const SelectorArgs& args) {
        lblUserInfo = platform::ActionSender<platform::UILabel>(args);
    });
    ExportSelector("setLblUserName:", [this](const SelectorArgs& args) {
        lblUserName = platform::ActionSender<platform::UILabel>(args);
    });
    ExportSelector("setScrollView:", [this](const SelectorArgs& args) {
        scrollView = platform::ActionSender<platform::UIScrollView>(args);
    });
}

void HomeViewController::Register() {
    platform::ClassRegistry::Register("HomeViewController",
                                      [] { return std::make_shared<HomeViewController>(); });
    // Uses the same name that the constructor passes to the base class, which ties this screen to
    // its builder.
    platform::InterfaceFiles::Register(HomeNibName, BuildHomeInterface);
}

void HomeViewController::DidReceiveMemoryWarning() {
    UIViewController::DidReceiveMemoryWarning();
}

// The order matters: styling the photo needs the outlets, and LoadHeadImage reads the person's id
// from User, so User has to be set before it. User is a copy, so later changes to the session's
// record do not reach this screen.
void HomeViewController::ViewDidLoad() {
    UIViewController::ViewDidLoad();
    StyleHeadImage();
    AddHeadImageTap();
    auto session = AppDelegate::Shared();
    User = session->CurrentUser;
    // Only a signed-in user reaches this screen; without one the labels stay empty and the
    // menu reports the missing function list.
    const UserRecord user = User.value_or(UserRecord{});
    lblUserName->SetText(user.DisplayName.value_or(""));
    // Parts "A", "B" and "C" give "A", then PartSeparator, then "B|C". A missing part counts as
    // empty text.
    lblUserInfo->SetText(user.InfoPart1.value_or("") + PartSeparator + user.InfoPart2.value_or("") +
                         InfoSeparator + user.InfoPart3.value_or(""));
    LoadHeadImage();
    BuildMenu(session->CurrentUser ? session->CurrentUser->Functions : std::nullopt);
}

// Clearing first keeps a second call from doubling the buttons. A missing list is thrown so that
// it ends in the same banner as a failure while the menu is laid out. An empty list is no error:
// it gives a menu without buttons.
void HomeViewController::BuildMenu(const std::optional<std::vector<FunctionEntry>>& functions) {
    try {
        MenuItems.clear();
        if (!functions) throw std::invalid_argument("the user has no function list");
        // Looping over the features outside and the entries inside makes the button order
        // independent of the list. Entries F0005, F0001, F0005 give two buttons, feature 1 and
        // then feature 5, the latter with the title of the first F0005 entry. Codes that match no
        // feature are passed over.
        for (std::size_t index = 0; index < Features.size(); ++index) {
            const Feature& feature = Features[index];
            const int number = static_cast<int>(index) + 1;
            for (const auto& entry : *functions) {
                if (!entry.FeatureCode || *entry.FeatureCode != feature.code) continue;
                MenuItem item;
                item.TitleColor = platform::UIColor::Black();
                item.ImageFile = feature.image;
                item.Title =
                    number == TitledByScreenFeature ? std::string(FeatureTitle10) : entry.Title.value_or("");
                // The action is stored in MenuItems, which this screen owns. A shared pointer in
                // it would form a cycle and keep the screen alive for good; with a weak one, a tap
                // after the screen is gone does nothing.
                std::weak_ptr<platform::NSObject> self = weak_from_this();
                item.Action = [self, number](const auto&...) {
                    if (auto home = std::static_pointer_cast<HomeViewController>(self.lock()))
                        home->OpenFeature(number);
                };
                MenuItems.push_back(std::move(item));
                break;
            }
        }
        scrollView->SetAutoresizingMask(platform::UIViewAutoresizing::FlexibleWidth);
        MenuGridLayout layout(MenuSpacing);
        layout.LayoutButtons(scrollView, MenuItems);
    } catch (const std::exception&) {
        MessageBanner::Show(ErrorTitle, FailureText, MessageBanner::ErrorKind);
    }
}

// Takes the number counted from 1 that BuildMenu captured, not an index into Features. Each call
// makes a new screen, so nothing is kept from an earlier visit.
void HomeViewController::OpenFeature(int feature) {
    // The screen of each feature, titled by the menu; features 4 and 6 give the form history
    // its form kind, 7 and 8 the exception list its mode. Feature 3 opens nothing.
    switch (feature) {
        case 1:
            OpenMenuScreen(std::make_shared<ScheduleViewController>(), FeatureTitle1);
            break;
        case 2:
            OpenMenuScreen(std::make_shared<AttendanceViewController>(), FeatureTitle2);
            break;
        case 4:
        case 6: {
            auto history = std::make_shared<QueryFormHistoryViewController>();
            // Mode is set before the push, so that the screen already has it when it is shown.
            // Feature 6, for example, gets FormKindB and FeatureTitle6.
            history->Mode = feature == 4 ? FormKindA : FormKindB;
            OpenMenuScreen(history, feature == 4 ? FeatureTitle4 : FeatureTitle6);
            break;
        }
        case 5:
            OpenMenuScreen(std::make_shared<TripHistory>(), FeatureTitle5);
            break;
        case 7:
        case 8: {
            auto exceptions = std::make_shared<ExceptionViewController>();
            exceptions->Mode = feature == 7 ? ExceptionModeA : ExceptionModeB;
            OpenMenuScreen(exceptions, feature == 7 ? FeatureTitle7 : FeatureTitle8);
            break;
        }
        case 9:
            OpenMenuScreen(std::make_shared<QueryToApprovalViewController>(), FeatureTitle9);
            break;
        case 10:
            OpenMenuScreen(std::make_shared<QueryBranchInfoViewController>(), FeatureTitle10);
            break;
        default:
            break;
    }
}

void HomeViewController::OpenMenuScreen(const std::shared_ptr<platform::UIViewController>& screen,
                                        const std::string& title) {
    // The flag is set on this screen rather than the pushed one, and has to be set before the push
    // to take effect. ViewWillDisappear clears it again, so that the tab bar is back when the user
    // returns here.
    SetHidesBottomBarWhenPushed(true);
    screen->SetTitle(title);
    if (auto navigation = NavigationController()) navigation->PushViewController(screen, true);
}

// The bars belong to the navigation controller, not to this screen, so they are hidden anew at
// each appearance; ViewWillDisappear shows them again for the screen that follows.
void HomeViewController::ViewWillAppear(bool animated) {
    UIViewController::ViewWillAppear(animated);
    if (auto navigation = NavigationController()) {
        navigation->SetNavigationBarHidden(true, false);
        navigation->SetToolbarHidden(true, false);
    }
}

void HomeViewController::ViewWillDisappear(bool animated) {
    UIViewController::ViewWillDisappear(animated);
    if (auto navigation = NavigationController()) {
        navigation->SetNavigationBarHidden(false, false);
        navigation->SetToolbarHidden(false, false);
    }
    // Undoes what OpenMenuScreen set. By now the push has begun, so the pushed screen still hides
    // the tab bar.
    SetHidesBottomBarWhenPushed(false);
}

// Sizes the scroll view to the whole view at each appearance, when the view has its real frame.
// The content is 600 high: in a view 480 high, 120 remain to scroll. As the menu is built at load,
// this content size is set after the layout has run.
void HomeViewController::ViewDidAppear(bool animated) {
    UIViewController::ViewDidAppear(animated);
    scrollView->SetContentSize(ScrollContentSize);
    const auto frame = View()->Frame();
    scrollView->SetFrame({0, 0, frame.Width(), frame.Height()});
}

void HomeViewController::SetHeaderTitle() {
    if (lblHeader) lblHeader->SetText(HomeHeaderText);
    // The back item set here is the one shown on a screen pushed above this one, not on this
    // screen.
    NavigationItem()->SetBackBarButtonItem(
        std::make_shared<platform::UIBarButtonItem>(HomeTabTitle, platform::UIBarButtonItemStyle::Plain));
}

// Drops this screen's own references to the views. ViewDidAppear and BuildMenu use scrollView
// without a null check, so call this only when the screen will not appear or rebuild its menu
// again. A photo reply that arrives afterwards finds headImageView null and is ignored.
void HomeViewController::ReleaseOutlets() {
    backgroundImageView.reset();
    headImageView.reset();
    lblHeader.reset();
    lblUserInfo.reset();
    lblUserName.reset();
    scrollView.reset();
}

}  // namespace hr
