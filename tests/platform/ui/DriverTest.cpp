/*
 * Exercises UIDriver, which taps, types and describes the screen as text, against small screens
 * built here. The first test launches a whole client: RegisterScreens() enters the delegate and
 * the sign-in layout under names, Launch() is given the delegate's name, and the delegate puts
 * SignInScreen into a navigation controller. A sign-in with a user name starts a one-second timer
 * on the main loop, so HomeScreen appears only once the test advances that loop. The other two
 * tests skip the launch and fill a window by hand to check name lookup, bar items and tabs.
 */
#include <gtest/gtest.h>

#include "platform/ui/InterfaceFiles.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableViewController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// Client views that say what they are.
class Toast : public UIView {
  public:
    // The frame spans y 400 to 430, below the switch that ends at 301 and above the version label
    // at 530, so a toast left on the window covers none of the sign-in controls.
    explicit Toast(std::string text) : UIView(CGRect(100, 400, 120, 30)), text_(std::move(text)) {}
    UIViewDescription Describe() const override {
        UIViewDescription description;
        description.Kind = "toast";
        description.Text = text_;
        // Marks the text as a passing message; the first test reads it back through
        // TransientMessages() as well as from the toast line of the description.
        description.Transient = true;
        return description;
    }

  private:
    std::string text_;
};

class BusyOverlay : public UIView {
  public:
    // Takes the whole screen, so that the sign-in button lies beneath it and a second tap has
    // something to run into.
    BusyOverlay() : UIView(UIScreen::MainScreen()->Bounds()) {}
    // The driver names a covering view by this string, so the test looks for "covered by
    // LoadingOverlay" and not for the C++ class name.
    std::string ExportedClassName() const override { return "LoadingOverlay"; }
};

class HomeScreen : public UITableViewController {
  public:
    HomeScreen() { SetTitle("Home"); }
    // The bar is hidden at launch, so this screen shows it on arrival and hides it again on
    // leaving. Both methods use NavigationController() unchecked, which means the screen must be
    // shown inside a navigation controller.
    void ViewWillAppear(bool animated) override {
        UITableViewController::ViewWillAppear(animated);
        NavigationController()->SetNavigationBarHidden(false, false);
    }
    void ViewWillDisappear(bool animated) override {
        UITableViewController::ViewWillDisappear(animated);
        NavigationController()->SetNavigationBarHidden(true, false);
    }
    long RowsInSection(UITableView&, long) override { return 2; }
    // Row 0 becomes "Schedule" without a detail and row 1 "Bulletins" with "3 new", so the
    // description shows a cell line both with and without the detail part.
    std::shared_ptr<UITableViewCell> GetCell(UITableView&, const NSIndexPath& path) override {
        auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Value1, "row");
        cell->TextLabel()->SetText(path.Row == 0 ? "Schedule" : "Bulletins");
        if (path.Row == 1) cell->DetailTextLabel()->SetText("3 new");
        cell->SetAccessory(UITableViewCellAccessory::DisclosureIndicator);
        return cell;
    }
    void RowSelected(UITableView&, const NSIndexPath& path) override {
        // The row's text goes in as the message: tapping row 1 gives an alert titled "Open" with
        // message "Bulletins", whose only button "OK" is described as index 0 and cancel.
        auto alert =
            std::make_shared<UIAlertView>("Open", path.Row == 0 ? "Schedule" : "Bulletins", nullptr, "OK");
        alert->Show();
    }
};

class SignInScreen : public UIViewController {
  public:
    SignInScreen() : UIViewController("DriverSignIn") {
        // This string must match the one given to file.Action() in RegisterScreens(); the button
        // reaches LoginClicked() only through that name.
        ExportSelector("LoginClicked:", [this](const SelectorArgs&) { LoginClicked(); });
    }
    std::string ExportedClassName() const override { return "LoginViewController"; }

  private:
    void LoginClicked() {
        // The toast goes on the window and not on this screen's view, so it is still there after
        // HomeScreen has been pushed.
        auto window = UIApplication::SharedApplication()->Windows().front();
        // An empty name ends here with a toast, before any overlay or timer exists. The password
        // is not checked.
        if (Outlet<UITextField>("txtUserName")->Text().empty()) {
            window->AddSubview(std::make_shared<Toast>("Enter your user name"));
            return;
        }
        auto overlay = std::make_shared<BusyOverlay>();
        View()->AddSubview(overlay);
        // The timer holds the screen weakly and the overlay strongly: a pending timer does not
        // keep the screen alive, and the overlay is taken down even if the screen has gone, in
        // which case nothing is pushed. shared_from_this() needs the screen to be owned by a
        // shared_ptr, as it is in Delegate.
        std::weak_ptr<SignInScreen> self = std::static_pointer_cast<SignInScreen>(shared_from_this());
        Environment::Current().MainLoop().AddTimer(1s, false, [self, overlay] {
            overlay->RemoveFromSuperview();
            if (auto screen = self.lock())
                screen->NavigationController()->PushViewController(std::make_shared<HomeScreen>(), true);
        });
    }
};

struct Delegate : UIApplicationDelegate {
    // Owned by the delegate so that the window does not depend on the local scope of
    // FinishedLaunching().
    std::shared_ptr<UIWindow> window;
    // Application callbacks in the order they arrived, for the test to compare at its end.
    std::vector<std::string> heard;
    bool FinishedLaunching(UIApplication&, const std::optional<Dictionary>&) override {
        window = std::make_shared<UIWindow>(UIScreen::MainScreen()->Bounds());
        auto navigation = std::make_shared<UINavigationController>();
        navigation->PushViewController(std::make_shared<SignInScreen>(), false);
        // Hidden from the start, so the sign-in description has no navigation bar line; HomeScreen
        // turns the bar on for itself.
        navigation->SetNavigationBarHidden(true, false);
        window->SetRootViewController(navigation);
        window->MakeKeyAndVisible();
        return true;
    }
    void WillEnterForeground(UIApplication& application) override {
        heard.push_back("foreground");
        application.SetApplicationIconBadgeNumber(0);
    }
    void RegisteredForRemoteNotifications(UIApplication&, const std::vector<std::uint8_t>& token) override {
        // Only the length is noted: the two bytes 0xAB, 0xCD give "token of 2".
        heard.push_back("token of " + std::to_string(token.size()));
    }
};

// Must run before Launch(), which is passed the delegate's registered name and leads to the
// sign-in view being loaded from its layout.
void RegisterScreens() {
    ClassRegistry::Register("DriverTestDelegate", [] { return std::make_shared<Delegate>(); });
    // Each outlet name shows up as "#name" in the description and can be used to find the control.
    // The version label gets no outlet and is therefore listed by its text alone.
    InterfaceFiles::Register("DriverSignIn", [](InterfaceFile& file) {
        auto view = file.View();
        auto name = file.Outlet("txtUserName", std::make_shared<UITextField>(CGRect(20, 100, 280, 40)));
        name->SetPlaceholder("User name");
        auto password = file.Outlet("txtPassword", std::make_shared<UITextField>(CGRect(20, 150, 280, 40)));
        password->SetPlaceholder("Password");
        password->SetSecureTextEntry(true);
        auto login = file.Outlet("btnLogin", std::make_shared<UIButton>(CGRect(20, 210, 280, 44)));
        login->SetTitle("Sign in", UIControlState::Normal);
        auto remember = file.Outlet("swRemember", std::make_shared<UISwitch>(CGRect(20, 270, 51, 31)));
        auto version = std::make_shared<UILabel>(CGRect(10, 530, 150, 40));
        version->SetText("Version 1.0");
        // The list type is spelled out because the elements are pointers to different classes,
        // from which no common type could be deduced. The order here is the order of the lines in
        // the description.
        for (const std::shared_ptr<UIView>& v :
             std::initializer_list<std::shared_ptr<UIView>>{name, password, login, remember, version})
            view->AddSubview(v);
        file.Action(login, UIControlEvent::TouchUpInside, "LoginClicked:");
    });
}

}  // namespace

// Follows one session from start to end, each step relying on the state left by the one before:
// the toast from the failed sign-in, for instance, is still expected on the home screen.
TEST(DriverTest, WalksASmallClientFromSignInToAListAndBack) {
    testsupport::TestEnvironment test;
    RegisterScreens();
    auto application = UIApplication::Launch({"hrclient"}, "", "DriverTestDelegate");
    // The cast is valid because the name passed to Launch() was registered with a factory that
    // makes a Delegate.
    auto delegate = std::static_pointer_cast<Delegate>(application->Delegate());
    UIDriver driver;
    driver.Settle();

    EXPECT_EQ(driver.DescribeScreen(),
              "screen [LoginViewController]\n"
              "  text field #txtUserName placeholder \"User name\"\n"
              "  text field #txtPassword placeholder \"Password\" (secure)\n"
              "  button #btnLogin \"Sign in\"\n"
              "  switch #swRemember (off)\n"
              "  label \"Version 1.0\"\n");

    driver.Tap("Sign in");
    EXPECT_EQ(driver.TransientMessages(), (std::vector<std::string>{"Enter your user name"}));

    // A field can be addressed by its outlet name, as here, or by its placeholder, as "Password"
    // is on the next line.
    driver.Type("txtUserName", "alice");
    driver.Type("Password", "s3cret");
    driver.Tap("swRemember");
    const auto screen = driver.DescribeScreen();
    EXPECT_NE(screen.find("text field #txtUserName \"alice\" placeholder \"User name\"\n"), std::string::npos)
        << screen;
    // The six characters of "s3cret" appear as six bullets, and "editing" marks the field typed
    // into last.
    EXPECT_NE(screen.find(
                  "text field #txtPassword \"\u2022\u2022\u2022\u2022\u2022\u2022\" placeholder \"Password\" "
                  "(secure, editing)\n"),
              std::string::npos)
        << screen;
    EXPECT_NE(screen.find("switch #swRemember (on)"), std::string::npos);
    EXPECT_NE(screen.find("toast \"Enter your user name\""), std::string::npos);

    // While the busy overlay covers the screen nothing under it takes a tap.
    driver.Tap("btnLogin");
    // The tap just before passed the name check and put up the overlay, so this one has to throw.
    // FAIL() also returns from the test, so the steps below run only if it did.
    try {
        driver.Tap("btnLogin");
        FAIL() << "the covered button took the tap";
    } catch (const UIDriverError& error) {
        EXPECT_NE(std::string(error.what()).find("covered by LoadingOverlay"), std::string::npos)
            << error.what();
    }

    // Reaches the timer's one-second delay, which removes the overlay and pushes HomeScreen.
    test.Loop().Advance(1s);
    driver.Settle();
    EXPECT_EQ(driver.DescribeScreen(),
              "screen \"Home\" [HomeScreen]\n"
              "  table\n"
              "    cell \"Schedule\" (disclosure)\n"
              "    cell \"Bulletins\" detail \"3 new\" (disclosure)\n"
              "navigation bar \"Home\"\n"
              "  back button \"Back\"\n"
              "toast \"Enter your user name\"\n");

    driver.Tap("Bulletins");
    ASSERT_EQ(driver.Alerts().size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: the alert must come first in the description.
    EXPECT_EQ(driver.DescribeScreen().rfind(
                  "alert \"Open\" message \"Bulletins\"\n  button \"OK\" index 0 (cancel)\n", 0),
              0u);
    EXPECT_THROW(driver.GoBack(), UIDriverError);  // the alert is in the way
    driver.ChooseButton("OK");

    driver.GoBack();
    EXPECT_EQ(driver.DescribeScreen().rfind("screen [LoginViewController]\n", 0), 0u);
    // The sign-in screen is the root of its navigation controller, so there is nothing left to go
    // back to.
    EXPECT_THROW(driver.GoBack(), UIDriverError);
    EXPECT_THROW(driver.Tap("No such thing"), UIDriverError);

    // A badge of 3 is set first so that the final 0 proves WillEnterForeground() cleared it.
    application->SetApplicationIconBadgeNumber(3);
    driver.EnterForeground();
    driver.DeliverDeviceToken({0xAB, 0xCD});
    EXPECT_EQ(delegate->heard, (std::vector<std::string>{"foreground", "token of 2"}));
    EXPECT_EQ(application->ApplicationIconBadgeNumber(), 0);
}

// The titled button is added first, yet the button whose identifier is "Save" must win. A hidden
// view and one with alpha 0 are neither found nor described.
TEST(DriverTest, FindsByNameBeforeTextAndOnlyWhatIsOnScreen) {
    testsupport::TestEnvironment test;
    auto window = std::make_shared<UIWindow>();
    window->MakeKeyAndVisible();
    auto titled = std::make_shared<UIButton>(CGRect(0, 0, 100, 40));
    titled->SetTitle("Save", UIControlState::Normal);
    auto named = std::make_shared<UIButton>(CGRect(0, 50, 100, 40));
    named->SetAccessibilityIdentifier("Save");
    auto hidden = std::make_shared<UILabel>(CGRect(0, 100, 100, 40));
    hidden->SetText("Secret");
    hidden->SetHidden(true);
    auto faded = std::make_shared<UILabel>(CGRect(0, 150, 100, 40));
    faded->SetText("Faded");
    faded->SetAlpha(0);
    for (const std::shared_ptr<UIView>& v :
         std::initializer_list<std::shared_ptr<UIView>>{titled, named, hidden, faded})
        window->AddSubview(v);
    UIDriver driver;
    EXPECT_EQ(driver.Find("Save"), named);
    EXPECT_EQ(driver.Find("Secret"), nullptr);
    EXPECT_EQ(driver.Find("Faded"), nullptr);
    // A title is printed in quotes and an identifier after "#", which tells the two buttons apart.
    EXPECT_EQ(driver.DescribeScreen(), "button \"Save\"\nbutton #Save\n");
}

// Checks that bar button items and tabs, though not added as buttons by the test, answer to Tap()
// by title, and that a disabled item refuses the tap.
TEST(DriverTest, BarItemsAndTabsAreTappedLikeButtons) {
    testsupport::TestEnvironment test;
    auto window = std::make_shared<UIWindow>();
    auto tabs = std::make_shared<UITabBarController>();
    auto homeNavigation = std::make_shared<UINavigationController>();
    auto home = std::make_shared<UIViewController>();
    home->SetTitle("Home");
    // Makes this controller the root of the stack, the one the last tap on the tab returns to.
    homeNavigation->AddChildViewController(home);
    homeNavigation->TabBarItem()->SetTitle("Home");
    auto settings = std::make_shared<UIViewController>();
    settings->TabBarItem()->SetTitle("Settings");
    tabs->SetViewControllers({homeNavigation, settings});
    window->SetRootViewController(tabs);
    window->MakeKeyAndVisible();

    // The handlers capture these by reference, so the counters have to outlive every tap below.
    int saves = 0, updates = 0;
    auto save = std::make_shared<UIBarButtonItem>("Save", UIBarButtonItemStyle::Done,
                                                  [&](const std::shared_ptr<UIBarButtonItem>&) { ++saves; });
    home->NavigationItem()->SetRightBarButtonItem(save);
    auto toolbar = std::make_shared<UIToolbar>(CGRect(220, 500, 80, 30));
    // The typed empty pointer selects the constructor that takes an image; the title that Tap()
    // looks for is set afterwards.
    auto update = std::make_shared<UIBarButtonItem>(std::shared_ptr<UIImage>(), UIBarButtonItemStyle::Plain,
                                                    [&](const auto&) { ++updates; });
    update->SetTitle("Update");
    // The flexible space is layout only and gets no line in the description.
    toolbar->SetItems({std::make_shared<UIBarButtonItem>(UIBarButtonSystemItem::FlexibleSpace), update});
    home->View()->AddSubview(toolbar);

    UIDriver driver;
    driver.Tap("Save");
    driver.Tap("Update");
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(updates, 1);
    save->SetEnabled(false);
    EXPECT_THROW(driver.Tap("Save"), UIDriverError);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(driver.DescribeScreen(),
              "screen \"Home\" [UIViewController]\n"
              "  toolbar\n"
              "    bar button \"Update\"\n"
              "navigation bar \"Home\"\n"
              "  bar button \"Save\" (done, disabled)\n"
              "tab bar\n"
              "  tab \"Home\" index 0 (selected)\n"
              "  tab \"Settings\" index 1\n");

    // Tabs switch screens; the selected navigation tab goes back to its root when tapped again.
    auto detail = std::make_shared<UIViewController>();
    // With this second screen on the stack, the first tap on "Home" only switches back from
    // Settings and leaves it on top; the next tap, with the tab already selected, pops to the
    // root.
    homeNavigation->PushViewController(detail, false);
    driver.Tap("Settings");
    EXPECT_EQ(tabs->SelectedIndex(), 1u);
    driver.Tap("Home");
    EXPECT_EQ(homeNavigation->TopViewController(), detail);
    driver.Tap("Home");
    EXPECT_EQ(homeNavigation->TopViewController(), home);
}
