#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWebView.h"
#include "platform/ui/UIWindow.h"
#include "platform/web/LeavingPages.h"
#include "tests/app/ConsoleLines.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

class WebPageProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server.SetResponder([](const testsupport::RecordedRequest& request) {
            return testsupport::CannedReply(200, "<title>" + request.Path + "</title><p>A page</p>",
                                            "text/html", 0, {{"Connection", "close"}});
        });
    }
    std::shared_ptr<UIWebView> OpenPage(const std::string& path) {
        auto webView = std::make_shared<UIWebView>(CGRect(0, 0, 320, 480));
        window->AddSubview(webView);
        webView->LoadRequest(NSUrlRequest(NSUrl::FromString(server.Url(path))));
        EXPECT_TRUE(env.Loop().RunUntil(
            [&] { return webView->DocumentAddress() == server.Url(path) && webView->PageLoading() == false; },
            30s));
        return webView;
    }
    bool Said(const std::string& start) {
        const auto lines = console.Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const auto& line) { return line.rfind(start, 0) == 0; });
    }
    std::shared_ptr<UIWindow> NewWindow() {
        auto made = std::make_shared<UIWindow>(UIScreen::MainScreen()->Bounds());
        made->MakeKeyAndVisible();
        return made;
    }

    apptest::ConsoleLines console;
    testsupport::LoopbackServer server{8, std::chrono::seconds(1)};
    testsupport::TestEnvironment env;
    std::shared_ptr<UIWindow> window = NewWindow();
};

// A page left as its environment ends is heard out first: its watch does not run on while no one
// reads the engine's answers, to end a sound process once the next environment listens again.
TEST_F(WebPageProcessTest, APageLeftAsTheEnvironmentEndsIsUnloadedBeforeItGoes) {
    OpenPage("/left")->RemoveFromSuperview();
    ASSERT_TRUE(LeavingPages::Pending());
    window.reset();
    env.Restart();
    EXPECT_FALSE(LeavingPages::Pending());
    window = NewWindow();
    auto next = OpenPage("/next");
    EXPECT_EQ(next->DocumentAddress(), server.Url("/next"));
    EXPECT_FALSE(Said("The page's process"));
}

}  // namespace
