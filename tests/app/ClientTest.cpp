/*
 * Sets up the back office and the platform for the client tests, starts and restarts the client,
 * and reads the screen back through the driver. The constructor and Restart both end in Prepare,
 * because a new platform lacks the directory address, the forced network state and a driver.
 * Helpers that go through App need a Launch first. Time passes in two ways: WaitFor gives service
 * replies real time, while Advance moves the virtual clock.
 */
#include "tests/app/ClientTest.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/RegisterAppClasses.h"
#include "app/SettingsKeys.h"
#include "platform/net/NetworkConditions.h"
#include "platform/net/NetworkReachability.h"
#include "platform/store/UserDefaults.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIMessageBannerManager.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "service/ServiceTexts.h"
#include "service/WireNames.h"
#include "views/MyToolBar.h"

namespace apptest {

using namespace std::chrono_literals;

// The office starts first because Entry reads its addresses, which depend on the port it chose.
// The classes must be registered before Launch, which creates the delegate by its name.
ClientTest::ClientTest() {
    office.Start();
    hr::RegisterAppClasses();
    SetEntry(Entry());
    Prepare();
}

// The driver and the application go while their environment still exists. The members then end in
// reverse order of declaration, so the platform is gone before the office stops.
ClientTest::~ClientTest() {
    driver_.reset();
    application_.reset();
}

void ClientTest::Prepare() {
    // WireNames belongs to the running environment, so the address has to be set again after each
    // restart.
    hr::WireNames::Current().SetDirectoryServiceAddress(office.DirectoryAddress());
    // Forced, so that the result does not depend on the network of the machine running the tests.
    test.Env().Service<platform::NetworkConditions>().SetForcedFlags(platform::Reachable);
    driver_ = std::make_unique<platform::UIDriver>(test.Env());
}

host::ServiceInfo ClientTest::Entry() {
    host::ServiceInfo entry;
    entry.serviceAddress = office.ServiceAddress();
    entry.latestVersion = "1.0";
    entry.forceUpdate = "0";
    entry.downloadAddress = "https://apps.example.com/hrclient";
    entry.webBaseAddress = office.WebBaseAddress();
    return entry;
}

void ClientTest::SetEntry(host::ServiceInfo entry, const std::string& code) {
    office.Data().SetServiceInfo(code, {std::move(entry)});
}

// The ids derive from the user name: "bob" gets key "K-bob", person "P-bob" and "Name of bob". The
// office does not know the account until the caller passes it to AddUser, so fields can be changed
// before that.
host::UserAccount ClientTest::User(const std::string& userName, const std::string& password) {
    host::UserAccount user;
    user.userName = userName;
    user.password = password;
    user.userKey = "K-" + userName;
    user.personId = "P-" + userName;
    user.displayName = "Name of " + userName;
    user.infoPart1 = "HR";
    user.infoPart2 = "Shenzhen";
    user.infoPart3 = "E1042";
    user.profile = std::array<std::string, 6>{"11", "12", "13", "14", "15", "16"};
    user.functions = {{"F0001", "Schedule"}, {"F0002", "Attendance"}};
    return user;
}

void ClientTest::StoreConfiguration(const std::string& code) {
    auto& settings = platform::UserDefaults::StandardUserDefaults();
    settings.SetString(office.ServiceAddress(), hr::ServiceAddressKey);
    settings.SetString(code, hr::ServiceCodeKey);
    settings.Synchronize();
}

std::shared_ptr<platform::UIApplication> ClientTest::Launch(
    const std::optional<platform::Dictionary>& launchOptions) {
    application_ = platform::UIApplication::Launch({"hrclient"}, "", "AppDelegate", launchOptions);
    driver().Settle();
    return application_;
}

// The old driver and application are released before their environment is replaced. The office is
// left alone, so its accounts stay; pointers and references into the old platform must not be used
// afterwards.
void ClientTest::Restart() {
    driver_.reset();
    application_.reset();
    test.Restart();
    Prepare();
}

hr::AppDelegate& ClientTest::App() {
    return *hr::AppDelegate::Shared();
}

// Null when the root is not a navigation controller; TopScreenName then gives an empty name.
std::shared_ptr<platform::UIViewController> ClientTest::TopScreen() {
    auto navigation =
        std::dynamic_pointer_cast<platform::UINavigationController>(App().Window->RootViewController());
    return navigation ? navigation->TopViewController() : nullptr;
}

std::string ClientTest::TopScreenName() {
    auto top = TopScreen();
    return top ? top->ExportedClassName() : std::string();
}

void ClientTest::WaitFor(const std::function<bool()>& done, const std::string& what) {
    const bool reached = test.Loop().RunUntil(
        [&] {
            // Settling before each check lets the condition see finished screen changes.
            driver().Settle();
            return done();
        },
        10s);
    // A failed assertion leaves only this function; the calling test goes on with its next line.
    ASSERT_TRUE(reached) << "waited in vain for " << what << "; the screen:\n" << Screen();
}

void ClientTest::WaitForMessage(const std::string& text) {
    WaitFor([&] { return ShowsMessage(text); }, "the message \"" + text + "\"");
}

void ClientTest::Advance(std::chrono::milliseconds by) {
    test.Loop().Advance(by);
    driver().Settle();
}

void ClientTest::TapSignInToolbarButton(std::size_t index) {
    // The sign-in controller is the first child of the root. The index counts the toolbar's
    // subviews, and only the first MyToolBar found is used.
    auto login = App().Window->RootViewController()->ChildViewControllers().front();
    for (const auto& view : login->View()->Subviews()) {
        if (auto toolbar = std::dynamic_pointer_cast<hr::MyToolBar>(view)) {
            ASSERT_LT(index, toolbar->Subviews().size());
            driver().Tap(toolbar->Subviews()[index]);
            return;
        }
    }
    FAIL() << "the sign-in screen has no toolbar";
}

bool ClientTest::ShowsMessage(const std::string& text) {
    auto messages = Messages();
    return std::find(messages.begin(), messages.end(), text) != messages.end();
}

std::optional<platform::CGPoint> ClientTest::ToastCenter(const std::string& text) {
    for (const auto& window : platform::UIApplication::SharedApplication()->Windows())
        for (const auto& view : window->Subviews()) {
            const auto description = view->Describe();
            // A toast that has faded out may still be in its window, so one with alpha 0 does not
            // count.
            if (description.Kind == "toast" && description.Text == text && view->Alpha() > 0)
                return view->Center();
        }
    return std::nullopt;
}

std::vector<std::string> ClientTest::Banners() {
    std::vector<std::string> banners;
    for (const auto& banner : platform::UIMessageBannerManager::SharedInstance().Banners())
        banners.push_back(banner->Title() + " | " + banner->Text() + " | " +
                          platform::UIMessageBannerView::NameOfKind(banner->Kind()));
    return banners;
}

bool ClientTest::Busy() {
    // A plain text search: the word "busy" anywhere in the screen description counts, including in
    // a text a test puts there.
    return Screen().find("busy") != std::string::npos;
}

}  // namespace apptest
