/*
 * Builds the signed-in home screen that the home tests share. The constructor registers the
 * classes and installs a delegate; Show then puts a user on that delegate and a new tab controller
 * in a window. User and Functions make the input for Show, and MenuButtons and MenuTitles read the
 * result back.
 */
#include "tests/app/HomeTestScreen.h"

#include "app/RegisterHomeClasses.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"

namespace hometest {

// The driver is built from the environment, which works because test is declared before driver in
// the class.
HomeScreen::HomeScreen() : driver(test.Env()) {
    hr::RegisterHomeClasses();
    delegate = std::make_shared<hr::AppDelegate>();
    platform::UIApplication::SharedApplication()->SetDelegate(delegate);
}

// May be called again on the same object, which replaces the tabs, the window and home. The user
// is set before the tab controller is made, so the new screens find it. The delegate's home
// controller is read only after Settle has let the screens appear.
void HomeScreen::Show(std::optional<hr::UserRecord> user) {
    delegate->CurrentUser = std::move(user);
    tabs = std::make_shared<hr::HomeTabController>();
    window = std::make_shared<platform::UIWindow>(platform::UIScreen::MainScreen()->Bounds());
    window->SetRootViewController(tabs);
    window->MakeKeyAndVisible();
    driver.Settle();
    home = delegate->HomeController;
}

hr::UserRecord HomeScreen::User(std::optional<std::vector<hr::FunctionEntry>> functions) {
    hr::UserRecord user;
    user.Success = true;
    user.DisplayName = "Alice Archer";
    user.InfoPart1 = "Head office";
    user.InfoPart2 = "Operations";
    user.InfoPart3 = "Staff";
    user.Functions = std::move(functions);
    return user;
}

std::vector<hr::FunctionEntry> HomeScreen::Functions(
    const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<hr::FunctionEntry> functions;
    for (const auto& [code, title] : entries) functions.push_back({code, title});
    return functions;
}

// Needs an earlier Show, as home is null until then. Subviews of other kinds are passed over, and
// the rest keep their subview order.
std::vector<std::shared_ptr<platform::UIButton>> HomeScreen::MenuButtons() const {
    std::vector<std::shared_ptr<platform::UIButton>> buttons;
    for (const auto& view : home->scrollView->Subviews())
        if (auto button = std::dynamic_pointer_cast<platform::UIButton>(view)) buttons.push_back(button);
    return buttons;
}

std::vector<std::string> HomeScreen::MenuTitles() const {
    std::vector<std::string> titles;
    for (const auto& button : MenuButtons())
        titles.push_back(button->Title(platform::UIControlState::Normal));
    return titles;
}

}  // namespace hometest
