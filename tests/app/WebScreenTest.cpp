#include "tests/app/WebScreenTest.h"

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"

namespace apptest {

using namespace std::chrono_literals;

WebScreenTest::WebScreenTest(const std::string& basePath) {
    StoreConfiguration();
    delegate = std::make_shared<hr::AppDelegate>();
    platform::UIApplication::SharedApplication()->SetDelegate(delegate);
    delegate->WebBaseAddress = pages.Url(basePath);
    navigation = std::make_shared<platform::UINavigationController>();
    navigation->PushViewController(std::make_shared<platform::UIViewController>(), false);
    window = std::make_shared<platform::UIWindow>(platform::UIScreen::MainScreen()->Bounds());
    window->SetRootViewController(navigation);
    window->MakeKeyAndVisible();
    driver().Settle();
}

void WebScreenTest::WaitForLoads(int count) {
    WaitFor([&] { return finished + failed >= count; }, "the page to load");
    Advance(1s);
}

void WebScreenTest::WaitForPage(const std::shared_ptr<platform::UIWebView>& webView, const std::string& title) {
    WaitFor([&] { return !webView->IsLoading() && webView->EvaluateJavascript("document.title") == title; },
            "the page " + title);
    Advance(1s);
}

void WebScreenTest::TapPage(const std::string& link) {
    // As a person does: what lies below the page's view is scrolled to first.
    driver().ScrollTo("", link);
    driver().Tap(link);
    // Until the pages have reported what the tap started (its decision, a load, the page's own
    // requests), as the program's front end waits.
    WaitFor([&] { return !driver().Pages().loading; }, "the pages to settle after tapping " + link);
    driver().Settle();
}

std::vector<std::string> WebScreenTest::AlertMessages() {
    std::vector<std::string> out;
    for (const auto& alert : driver().Alerts()) out.push_back(alert.Message);
    return out;
}

}  // namespace apptest
