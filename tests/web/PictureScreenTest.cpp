#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "app/SharedTexts.h"
#include "platform/graphics/PngCodec.h"
#include "platform/soap/SoapRuntime.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/ClientTest.h"
#include "tests/app/ConsoleLines.h"
#include "tests/support/PictureFiles.h"
#include "views/LoadingOverlay.h"
#include "web/PictureViewcontroller.h"
#include "web/WebTexts.h"

namespace {

using platform::CGImage;

// A picture of noise: as PNG, about as large as its pixels.
CGImage Noise(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    std::uint32_t n = 1;
    for (auto& byte : rgba) byte = static_cast<std::uint8_t>((n = n * 1103515245u + 12345u) >> 23);
    return CGImage(width, height, std::move(rgba));
}

class PictureScreenTest : public apptest::ClientTest {
  protected:
    PictureScreenTest() {
        StoreConfiguration();
        delegate = std::make_shared<hr::AppDelegate>();
        platform::UIApplication::SharedApplication()->SetDelegate(delegate);
        delegate->UserKey = "U-1";
        window = std::make_shared<platform::UIWindow>(platform::UIScreen::MainScreen()->Bounds());
        navigation = std::make_shared<platform::UINavigationController>();
        navigation->PushViewController(std::make_shared<platform::UIViewController>(), false);
        window->SetRootViewController(navigation);
        window->MakeKeyAndVisible();
        driver().Settle();
    }

    std::shared_ptr<hr::PictureViewcontroller> Show(const CGImage& picture) {
        auto screen = std::make_shared<hr::PictureViewcontroller>();
        screen->AttachmentName = "ATT-1";
        screen->PictureImage = std::make_shared<platform::UIImage>(std::make_shared<const CGImage>(picture));
        navigation->PushViewController(screen, false);
        driver().Settle();
        screen->textFileName->SetText("receipt");
        return screen;
    }
    void WaitQuiet() {
        WaitFor(
            [] {
                auto engine = platform::SoapRuntime::CurrentEngine();
                return !engine || engine->OutstandingCount() == 0;
            },
            "the service calls to end");
    }

    std::shared_ptr<hr::AppDelegate> delegate;
    std::shared_ptr<platform::UIWindow> window;
    std::shared_ptr<platform::UINavigationController> navigation;
};

// A picture the client could neither read back from its cache nor download again is not
// sent: the person is told, and the screen stays for another picture.
TEST_F(PictureScreenTest, APictureTooLargeToReadBackIsRefusedBeforeTheUpload) {
    // 3600 x 3600 pixels of noise: about 52 MB as PNG.
    const auto picture = Noise(3600, 3600);
    ASSERT_GT(picture.Rgba().size(), hr::PictureViewcontroller::MaxPictureBytes);
    auto screen = Show(picture);
    apptest::ConsoleLines console;
    driver().Tap(screen->buttonSave);
    WaitQuiet();
    EXPECT_TRUE(office.Requests(host::SoapService::HrService, "UploadPicture").empty());
    EXPECT_EQ(navigation->TopViewController(), screen);
    ASSERT_FALSE(Banners().empty());
    EXPECT_EQ(Banners().back(), std::string(hr::ErrorTitle) + " | " + hr::PictureTooLargeText + " | error");
    EXPECT_FALSE(Busy());
    EXPECT_TRUE(delegate->PendingPictureId.empty());
    EXPECT_TRUE(console.Contains("The picture is not uploaded: as PNG it is over " +
                                 std::to_string(hr::PictureViewcontroller::MaxPictureBytes) +
                                 " bytes, more than the client could read back."))
        << ::testing::PrintToString(console.Lines());

    // A picture within the limit is sent.
    navigation->PopViewController(false);
    auto small =
        Show(testsupport::TwoColourPicture(60, 40, testsupport::PictureRed, testsupport::PictureBlue));
    driver().Tap(small->buttonSave);
    WaitQuiet();
    EXPECT_EQ(office.Requests(host::SoapService::HrService, "UploadPicture").size(), 1u);
}

}  // namespace
