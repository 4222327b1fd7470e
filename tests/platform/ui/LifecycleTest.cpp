/*
 * Checks which life-cycle callbacks screens get, and in what order, when they are pushed, popped,
 * presented, switched between tabs or taken off a window. The recording screens write into one
 * shared log; a test changes the hierarchy, then calls Step() to run the loop and compare the
 * drained log with an expected list. Since Step() empties the log, a comparison covers just what
 * happened since the previous call, and leaving one out would merge the entries of two changes.
 * Other checks read bars, titles and container links directly.
 */
#include <gtest/gtest.h>

#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UIWindow.h"
#include "tests/platform/ui/RecordingController.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;
using uitest::RecordingController;
using Log = std::vector<std::string>;

namespace {

struct LifecycleTest : testing::Test {
    // Declared first, so the environment is built before the log and the window and destroyed
    // after them.
    testsupport::TestEnvironment test;
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();

    std::shared_ptr<RecordingController> Screen(const std::string& name) {
        return std::make_shared<RecordingController>(name, log);
    }
    // Runs the appearance step and hands back what happened since the last call.
    Log Step() {
        test.Loop().RunPending();
        // Copied before clearing, and cleared in place: the screens hold the same pointer, so
        // swapping in a new vector would leave them writing to the old one.
        Log taken = *log;
        log->clear();
        return taken;
    }
    // Callers still need a Step() afterwards, both to run the pending work and to collect or
    // discard the first entries.
    void Show(std::shared_ptr<UIViewController> root) {
        window->SetRootViewController(std::move(root));
        window->MakeKeyAndVisible();
    }
};

}  // namespace

TEST_F(LifecycleTest, PushAndPopLetScreensDisappearAndAppearInOrder) {
    auto navigation = std::make_shared<UINavigationController>();
    auto a = Screen("A"), b = Screen("B");
    navigation->PushViewController(a, false);
    Show(navigation);
    EXPECT_EQ(Step(), (Log{"A load", "A will appear", "A did appear"}));
    EXPECT_EQ(a->View()->Window(), window);

    navigation->PushViewController(b, true);
    EXPECT_EQ(navigation->TopViewController(), b);  // the stack changes at once
    // The incoming screen loads before the outgoing one is told anything, then the "will" pair
    // runs ahead of the "did" pair, with the outgoing screen first in both.
    EXPECT_EQ(Step(),
              (Log{"B load", "A will disappear*", "B will appear*", "A did disappear*", "B did appear*"}));
    // After the transition the covered screen's view is out of the window, although its controller
    // is still on the stack.
    EXPECT_EQ(a->View()->Window(), nullptr);
    EXPECT_EQ(b->View()->Window(), window);

    EXPECT_EQ(navigation->PopViewController(true), b);
    EXPECT_EQ(Step(), (Log{"B will disappear*", "A will appear*", "B did disappear*", "A did appear*"}));
    // With one screen left a pop returns null and logs nothing, which the empty list below
    // confirms.
    EXPECT_EQ(navigation->PopViewController(true), nullptr);  // the root stays
    EXPECT_EQ(Step(), Log{});
    // The view loads once.
    navigation->PushViewController(b, false);
    EXPECT_EQ(Step(), (Log{"A will disappear", "B will appear", "A did disappear", "B did appear"}));
    // A controller may stand on the stack once: b is already on top, so a second push must throw.
    EXPECT_THROW(navigation->PushViewController(b, false), std::invalid_argument);
}

// Covers a push made from inside another screen's load. The stack then changes while the first
// screen is still being prepared, and the container has to show the final top screen without
// giving the first one a brief appearance.
TEST_F(LifecycleTest, APushWhileTheRootLoadsMeansTheRootNeverShowsUntilPopped) {
    struct PushingRoot : RecordingController {
        using RecordingController::RecordingController;
        // Has to be set before the root's view loads, because ViewDidLoad hands it straight to the
        // push.
        std::shared_ptr<UIViewController> next;
        void ViewDidLoad() override {
            // Logs "Login load" before the nested push can cause entries of its own. The line
            // after it relies on the controller being attached to its navigation controller by the
            // time its view loads.
            RecordingController::ViewDidLoad();
            NavigationController()->PushViewController(next, true);
        }
    };
    auto navigation = std::make_shared<UINavigationController>();
    auto root = std::make_shared<PushingRoot>("Login", log);
    root->next = Screen("Setup");
    navigation->PushViewController(root, false);
    Show(navigation);
    // Setup was pushed with animated true, yet its entries carry no "*": it is the first screen to
    // appear in this window.
    EXPECT_EQ(Step(), (Log{"Login load", "Setup load", "Setup will appear", "Setup did appear"}));
    navigation->PopViewController(true);
    // Login appears here for the first time, and without a second "Login load", since its view was
    // loaded earlier.
    EXPECT_EQ(Step(), (Log{"Setup will disappear*", "Login will appear*", "Setup did disappear*",
                           "Login did appear*"}));
}

TEST_F(LifecycleTest, AModalScreenCoversEverythingAndUncoveringBringsItBack) {
    auto navigation = std::make_shared<UINavigationController>();
    auto a = Screen("A"), modal = Screen("Modal");
    navigation->PushViewController(a, false);
    Show(navigation);
    Step();
    bool presented = false, dismissed = false;
    a->PresentViewController(modal, true, [&] { presented = true; });
    // Both links are expected straight after the call, before Step() runs the appearance
    // callbacks.
    EXPECT_EQ(a->PresentedViewController(), modal);
    EXPECT_EQ(modal->PresentingViewController(), a);
    EXPECT_EQ(Step(), (Log{"Modal load", "A will disappear*", "Modal will appear*", "A did disappear*",
                           "Modal did appear*"}));
    EXPECT_TRUE(presented);
    // The presenter's whole navigation stack drops out of the visible list, and the modal's view
    // hangs directly under the window rather than inside the presenter's view.
    EXPECT_EQ(window->VisibleViewControllers(), (std::vector<std::shared_ptr<UIViewController>>{modal}));
    EXPECT_EQ(modal->View()->Superview(), window);

    // The presented screen dismisses itself through its presenter.
    modal->DismissViewController(false, [&] { dismissed = true; });
    // The presenter's link is cleared at once, while the disappearance entries and the completion
    // are checked after the loop has run.
    EXPECT_EQ(a->PresentedViewController(), nullptr);
    EXPECT_EQ(Step(), (Log{"Modal will disappear", "A will appear", "Modal did disappear", "A did appear"}));
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(a->View()->Window(), window);
    EXPECT_EQ(modal->View()->Superview(), nullptr);
}

TEST_F(LifecycleTest, TabSwitchesShowOnlyTheSelectedTab) {
    auto tabs = std::make_shared<UITabBarController>();
    auto first = std::make_shared<UINavigationController>();
    auto home = Screen("Home"), settings = Screen("Settings");
    first->AddChildViewController(home);  // becomes the root of the stack
    EXPECT_EQ(first->ViewControllers(), (std::vector<std::shared_ptr<UIViewController>>{home}));
    tabs->SetViewControllers({first, settings});
    EXPECT_EQ(tabs->SelectedIndex(), 0u);
    Show(tabs);
    EXPECT_EQ(Step(), (Log{"Home load", "Home will appear", "Home did appear"}));

    tabs->SetSelectedIndex(1);
    // The tab controller's direct child is the navigation controller, yet the entries come from
    // Home: the containers pass appearance changes down to the screen on top.
    EXPECT_EQ(Step(), (Log{"Settings load", "Home will disappear", "Settings will appear",
                           "Home did disappear", "Settings did appear"}));
    tabs->SetSelectedIndex(5);  // out of range: nothing
    // The list below holds one switch, from Settings back to Home, so the index 5 before it, with
    // two tabs, left no trace.
    tabs->SetSelectedViewController(first);
    EXPECT_EQ(Step(), (Log{"Settings will disappear", "Home will appear", "Settings did disappear",
                           "Home did appear"}));
    // Container lookups climb through the parents: Home reaches the tab controller through its
    // navigation controller, while Settings sits directly in a tab and so has no navigation
    // controller.
    EXPECT_EQ(home->NavigationController(), first);
    EXPECT_EQ(home->TabBarController(), tabs);
    EXPECT_EQ(settings->NavigationController(), nullptr);
    EXPECT_EQ(settings->TabBarController(), tabs);
}

TEST_F(LifecycleTest, TheTabBarHidesAsTheFlagsStandWhenAPushStarts) {
    auto tabs = std::make_shared<UITabBarController>();
    auto navigation = std::make_shared<UINavigationController>();
    auto home = Screen("Home");
    navigation->PushViewController(home, false);
    tabs->SetViewControllers({navigation});
    Show(tabs);
    Step();
    EXPECT_FALSE(tabs->TabBar()->Hidden());

    // The home screen asks before pushing and takes it back when it disappears.
    home->SetHidesBottomBarWhenPushed(true);
    // The flag is true during this call alone and is reset before Step(). The bar must still end
    // up hidden, so the value has to be taken when the push starts, not when the transition runs.
    navigation->PushViewController(Screen("Detail"), true);
    home->SetHidesBottomBarWhenPushed(false);
    Step();
    EXPECT_TRUE(tabs->TabBar()->Hidden());
    navigation->PopViewController(true);
    Step();
    EXPECT_FALSE(tabs->TabBar()->Hidden());

    auto detail = Screen("Detail");
    // The other way to ask: the pushed screen carries the flag itself, while Home's is false by
    // now.
    detail->SetHidesBottomBarWhenPushed(true);
    navigation->PushViewController(detail, false);
    Step();
    EXPECT_TRUE(tabs->TabBar()->Hidden());
}

TEST_F(LifecycleTest, MemoryWarningsReachLoadedScreens) {
    auto navigation = std::make_shared<UINavigationController>();
    auto a = Screen("A");
    // Shares the log and stays alive through the delivery, so a warning reaching it would add an
    // entry and break the exact comparison below. It is not put in a container and its view is not
    // requested.
    auto unloaded = Screen("Unloaded");
    navigation->PushViewController(a, false);
    Show(navigation);
    Step();
    UIApplication::SharedApplication()->DeliverMemoryWarning();
    EXPECT_EQ(Step(), (Log{"A memory warning"}));
}

// Runs without a window or a Step(): the bars have to follow the stack as soon as the calls
// return.
TEST_F(LifecycleTest, TitlesAndBarsFollowTheTopScreen) {
    auto navigation = std::make_shared<UINavigationController>();
    auto a = Screen("A"), b = Screen("B");
    a->SetTitle("Sign in");
    b->SetTitle("Set up");
    navigation->PushViewController(a, false);
    navigation->PushViewController(b, false);
    EXPECT_EQ(navigation->NavigationBar()->TopItem()->Title(), "Set up");
    // The back button is named after the screen below the top one, here A's title.
    EXPECT_EQ(navigation->NavigationBar()->BackButtonTitle(), "Sign in");
    // Changing the item of a screen that is already covered must reach the bar without another
    // push, and the item's title wins over "Sign in".
    a->NavigationItem()->SetBackBarButtonItem(
        std::make_shared<UIBarButtonItem>("Back", UIBarButtonItemStyle::Plain));
    EXPECT_EQ(navigation->NavigationBar()->BackButtonTitle(), "Back");
    b->SetToolbarItems({std::make_shared<UIBarButtonItem>("Save", UIBarButtonItemStyle::Done)});
    // The toolbar takes the top screen's items even while it is hidden, as the next check shows.
    EXPECT_EQ(navigation->Toolbar()->Items().size(), 1u);
    EXPECT_TRUE(navigation->ToolbarHidden());
    navigation->SetNavigationBarHidden(true, false);
    EXPECT_TRUE(navigation->NavigationBar()->Hidden());
}

TEST_F(LifecycleTest, LeavingScreensKeepTheirContainerUntilTheyHaveDisappeared) {
    // Samples the container links from inside ViewWillDisappear, since after Step() they are
    // already gone. The vectors also count the calls: {true} means one disappearance, with the
    // link still in place.
    struct Checking : RecordingController {
        using RecordingController::RecordingController;
        std::vector<bool> hadNavigation, hadPresenter;
        void ViewWillDisappear(bool animated) override {
            RecordingController::ViewWillDisappear(animated);
            hadNavigation.push_back(NavigationController() != nullptr);
            hadPresenter.push_back(PresentingViewController() != nullptr);
        }
    };
    auto navigation = std::make_shared<UINavigationController>();
    auto root = Screen("Root");
    auto pushed = std::make_shared<Checking>("Pushed", log);
    auto presented = std::make_shared<Checking>("Presented", log);
    navigation->PushViewController(root, false);
    navigation->PushViewController(pushed, false);
    Show(navigation);
    Step();
    navigation->PopViewController(true);
    Step();
    EXPECT_EQ(pushed->hadNavigation, (std::vector<bool>{true}));
    EXPECT_EQ(pushed->NavigationController(), nullptr);
    EXPECT_EQ(pushed->ParentViewController(), nullptr);

    root->PresentViewController(presented, false);
    Step();
    presented->DismissViewController(false);
    Step();
    EXPECT_EQ(presented->hadPresenter, (std::vector<bool>{true}));
    EXPECT_EQ(presented->PresentingViewController(), nullptr);
    // Once gone, it can be pushed or presented again.
    navigation->PushViewController(pushed, false);
    Step();
    EXPECT_EQ(pushed->NavigationController(), navigation);
}

TEST_F(LifecycleTest, HidingTheWindowOrReplacingItsRootLetsScreensDisappear) {
    auto a = Screen("A"), b = Screen("B");
    Show(a);
    Step();
    // The window is already visible, so a new root is enough to start the change, in the same
    // order as a push.
    window->SetRootViewController(b);
    EXPECT_EQ(Step(),
              (Log{"B load", "A will disappear", "B will appear", "A did disappear", "B did appear"}));
    EXPECT_EQ(window->Subviews().front(), b->View());
    EXPECT_EQ(a->View()->Superview(), nullptr);
    // Nothing takes B's place here, so its two entries stand alone. Showing the window again
    // brings it back without another load.
    window->SetHidden(true);
    EXPECT_EQ(Step(), (Log{"B will disappear", "B did disappear"}));
    window->MakeKeyAndVisible();
    EXPECT_EQ(Step(), (Log{"B will appear", "B did appear"}));
}
