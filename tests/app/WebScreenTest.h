#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "platform/core/NSError.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWebView.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/ClientTest.h"
#include "tests/support/LoopbackServer.h"
#include "web/WebPageScreen.h"

namespace hr {

// The tests' way to the web view of a screen: its events, its scripts, its decision.
struct WebPageScreenAccess {
    static const std::shared_ptr<platform::UIWebView>& Page(const WebPageScreen& screen) {
        return screen.WebView;
    }
};

}  // namespace hr

namespace apptest {

// A screen around a company page against pages of a loopback server: the application
// delegate has the server's web base address, and screens are pushed on a navigation
// controller in a window. A test sets the server's responder and the delegate's user values.
class WebScreenTest : public ClientTest {
  protected:
    explicit WebScreenTest(const std::string& basePath = "/web/");

    // Loads the screen's view (and so its page), counts its load events, pushes it.
    template <typename T>
    std::shared_ptr<T> Push(std::shared_ptr<T> screen) {
        screen->View();
        PageOf(screen)->LoadFinished += [this](const auto&) { ++finished; };
        PageOf(screen)->LoadError += [this](const auto&, const platform::NSError&) { ++failed; };
        navigation->PushViewController(screen, false);
        driver().Settle();
        return screen;
    }
    template <typename T>
    std::shared_ptr<T> Top() {
        return std::dynamic_pointer_cast<T>(navigation->TopViewController());
    }
    static const std::shared_ptr<platform::UIWebView>& PageOf(
        const std::shared_ptr<hr::WebPageScreen>& screen) {
        return hr::WebPageScreenAccess::Page(*screen);
    }
    // Until `count` loads of pushed screens have finished or failed, then the overlay's fade.
    void WaitForLoads(int count);
    // For a screen pushed by another: its page may finish before anyone could count.
    void WaitForPage(const std::shared_ptr<platform::UIWebView>& webView, const std::string& title);
    // Taps a link of the page and waits for what the tap started to end.
    void TapPage(const std::string& link);
    std::vector<std::string> AlertMessages();
    static std::string Js(const std::shared_ptr<hr::WebPageScreen>& screen, const std::string& script) {
        return PageOf(screen)->EvaluateJavascript(script);
    }

    testsupport::LoopbackServer pages{8, std::chrono::seconds(1)};
    std::shared_ptr<hr::AppDelegate> delegate;
    std::shared_ptr<platform::UINavigationController> navigation;
    std::shared_ptr<platform::UIWindow> window;
    int finished = 0;
    int failed = 0;
};

}  // namespace apptest
