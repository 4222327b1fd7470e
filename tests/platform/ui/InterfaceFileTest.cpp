/*
 * Tests how a view controller gets its view from a registered interface file. The controller is
 * created with a file name; the first call to View() runs the builder registered under it, binds
 * outlets and actions to the controller by name, and then ViewDidLoad() runs. A file must
 * therefore be registered before the view is first asked for, not before the controller is
 * created. An unknown name makes that first access throw.
 */
#include <gtest/gtest.h>

#include "platform/ui/InterfaceFiles.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;

namespace {

// A screen whose outlets and actions an interface file binds by name, as the client's are.
class NibSignInScreen : public UIViewController {
  public:
    // The two fields show both ways to get an outlet: btnLogin is pushed in through the exported
    // "setBtnLogin:", while txtUserName has no setter and is fetched in ViewDidLoad().
    NibSignInScreen() : UIViewController("SignInScreenFile") {
        ExportSelector("setBtnLogin:",
                       [this](const SelectorArgs& args) { btnLogin = ActionSender<UIButton>(args); });
        ExportSelector("TextFieldDidEndOnExit:", [this](const SelectorArgs& args) {
            // The handler itself has to give up the focus; the test then checks that the field is
            // no longer first responder.
            ActionSender<UITextField>(args)->ResignFirstResponder();
            ++returns;
        });
        ExportSelector("BackgroundTouchDown:", [this](const SelectorArgs&) { ++backgroundTouches; });
    }
    void ViewDidLoad() override {
        UIViewController::ViewDidLoad();
        ++loads;
        // Works here because the outlets are already bound when ViewDidLoad() runs.
        txtUserName = Outlet<UITextField>("txtUserName");
    }

    std::shared_ptr<UIButton> btnLogin;  // set through its exported setter
    std::shared_ptr<UITextField> txtUserName;
    int loads = 0, returns = 0, backgroundTouches = 0;
};

void RegisterSignInFile() {
    InterfaceFiles::Register("SignInScreenFile", [](InterfaceFile& file) {
        // Added first, so it lies beneath the field and the button and does not cover them. It
        // fills the view and is the front() of its subviews.
        auto background = std::make_shared<UIControl>(file.View()->Bounds());
        file.View()->AddSubview(background);
        file.Action(background, UIControlEvent::TouchDown, "BackgroundTouchDown:");
        auto name = file.Outlet("txtUserName", std::make_shared<UITextField>(CGRect(20, 100, 280, 40)));
        auto login = file.Outlet("btnLogin", std::make_shared<UIButton>(CGRect(20, 200, 280, 44)));
        login->SetTitle("Sign in", UIControlState::Normal);
        file.View()->AddSubview(name);
        file.View()->AddSubview(login);
        file.Action(name, UIControlEvent::EditingDidEndOnExit, "TextFieldDidEndOnExit:");
    });
}

}  // namespace

TEST(InterfaceFileTest, LoadsOnFirstAccessBindingOutletsAndActionsByName) {
    testsupport::TestEnvironment test;
    RegisterSignInFile();
    auto screen = std::make_shared<NibSignInScreen>();
    // Creating the controller must build nothing; the null btnLogin shows that no outlet has been
    // bound yet.
    EXPECT_FALSE(screen->IsViewLoaded());
    EXPECT_EQ(screen->btnLogin, nullptr);
    auto view = screen->View();
    // A second access returns the same view, and loads stays at 1.
    EXPECT_EQ(screen->View(), view);
    EXPECT_EQ(screen->loads, 1);
    EXPECT_EQ(view->Frame(), UIScreen::MainScreen()->Bounds());
    ASSERT_NE(screen->btnLogin, nullptr);
    EXPECT_EQ(screen->btnLogin, screen->Outlet("btnLogin"));
    EXPECT_EQ(screen->btnLogin->AccessibilityIdentifier(), "btnLogin");
    ASSERT_NE(screen->txtUserName, nullptr);
    EXPECT_EQ(screen->Outlet("missing"), nullptr);

    auto window = std::make_shared<UIWindow>();
    auto navigation = std::make_shared<UINavigationController>();
    navigation->PushViewController(screen, false);
    window->SetRootViewController(navigation);
    window->MakeKeyAndVisible();
    UIDriver driver;
    driver.Type("txtUserName", "alice");
    // Return raises EditingDidEndOnExit, which the file ties to "TextFieldDidEndOnExit:".
    driver.PressReturn();
    EXPECT_EQ(screen->returns, 1);
    EXPECT_FALSE(screen->txtUserName->IsFirstResponder());
    // The background has no outlet name, so it is tapped through its pointer.
    driver.Tap(screen->View()->Subviews().front());
    EXPECT_EQ(screen->backgroundTouches, 1);
}

TEST(InterfaceFileTest, UnknownFilesFailAndTheScreenStaysUnloaded) {
    testsupport::TestEnvironment test;
    auto screen = std::make_shared<UIViewController>("NoSuchFile");
    EXPECT_FALSE(InterfaceFiles::IsRegistered("NoSuchFile"));
    // The name is looked up only here, so the constructor above succeeds with it. The failure must
    // not leave a half-loaded view behind.
    EXPECT_THROW(screen->View(), std::runtime_error);
    EXPECT_FALSE(screen->IsViewLoaded());
    // The setter name is "set", the outlet name with its first letter raised, and a colon; an
    // exported setter must be spelled that way to be called.
    EXPECT_EQ(InterfaceFile::SetterSelector("txtPassword"), "setTxtPassword:");
}
