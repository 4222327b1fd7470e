#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "app/SharedTexts.h"
#include "platform/core/Base64.h"
#include "platform/core/Environment.h"
#include "platform/core/File.h"
#include "platform/graphics/PngCodec.h"
#include "platform/soap/SoapRuntime.h"
#include "platform/store/UserDefaults.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "service/ServiceTexts.h"
#include "tests/app/ClientTest.h"
#include "tests/app/ConsoleLines.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/RefusingPort.h"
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

    std::shared_ptr<hr::PictureViewcontroller> Show(
        const CGImage& picture, platform::ImageOrientation orientation = platform::ImageOrientation::Up) {
        auto screen = std::make_shared<hr::PictureViewcontroller>();
        screen->AttachmentName = "ATT-1";
        screen->PictureImage =
            std::make_shared<platform::UIImage>(std::make_shared<const CGImage>(picture), 1,
                                                platform::UIImage::FromImageOrientation(orientation));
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

// A PNG keeps no orientation: a picture taken sideways is turned upright before it is written,
// for the upload and the cache alike, in each of the eight orientations.
TEST_F(PictureScreenTest, APictureTakenSidewaysIsUploadedAndCachedUpright) {
    using testsupport::PictureBlue;
    using testsupport::PictureGreen;
    using testsupport::PictureRed;
    using testsupport::PictureYellow;
    const auto stored =
        testsupport::FourColourPicture(160, 120, PictureRed, PictureGreen, PictureBlue, PictureYellow);
    for (const auto& upright :
         testsupport::EightOrientations(PictureRed, PictureGreen, PictureBlue, PictureYellow)) {
        const auto name = std::to_string(static_cast<int>(upright.orientation));
        office.ClearRequests();
        auto screen = Show(stored, upright.orientation);
        driver().Tap(screen->buttonSave);
        WaitQuiet();
        driver().Settle();
        const auto uploads = office.Requests(host::SoapService::HrService, "UploadPicture");
        ASSERT_EQ(uploads.size(), 1u) << name;
        const auto png = platform::Base64::Decode(uploads[0].Value("pictureData"));
        const auto cached = platform::File::ReadAllBytes(
            platform::Environment::Current().DocumentsFolder() / hr::CacheFolder /
            (uploads[0].Value("pictureId") + hr::PictureFileExtension));
        EXPECT_EQ(cached, png) << name;
        const auto sent = platform::PngCodec::Decode(png);
        ASSERT_NE(sent, nullptr) << name;
        const bool turned = platform::SwapsDimensions(upright.orientation);
        EXPECT_EQ(sent->Width(), turned ? 120 : 160) << name;
        EXPECT_EQ(sent->Height(), turned ? 160 : 120) << name;
        const int w = sent->Width(), h = sent->Height();
        EXPECT_EQ(sent->PixelAt(w / 4, h / 4), upright.topLeft) << name;
        EXPECT_EQ(sent->PixelAt(3 * w / 4, h / 4), upright.topRight) << name;
        EXPECT_EQ(sent->PixelAt(w / 4, 3 * h / 4), upright.bottomLeft) << name;
        EXPECT_EQ(sent->PixelAt(3 * w / 4, 3 * h / 4), upright.bottomRight) << name;
        EXPECT_NE(navigation->TopViewController(), screen) << name;  // popped after the upload
    }
}

// An upload holds its picture as PNG and once as base-64 text: the text is handed on to the
// request as it is, and a sideways picture is turned at no more than its own size, the copy
// gone before the text is made. (No server's memory counts: nothing listens.)
TEST_F(PictureScreenTest, AnUploadHoldsItsPictureAsPngAndOnceAsText) {
    testsupport::RefusingPort nobody;
    auto& settings = platform::UserDefaults::StandardUserDefaults();
    settings.SetString("http://127.0.0.1:" + std::to_string(nobody.Port()) + "/HrService.svc",
                       hr::ServiceAddressKey);
    settings.Synchronize();
    const auto picture = Noise(2000, 2000);
    const std::size_t pngBytes = platform::PngCodec::Encode(picture).size();
    const std::size_t textBytes = (pngBytes + 2) / 3 * 4;
    ASSERT_LT(pngBytes, hr::PictureViewcontroller::MaxPictureBytes);
    // What a byte costs here, a sanitizer's shadow memory included.
    double perByte = 1;
    {
        testsupport::PeakMemory memory;
        const std::vector<std::uint8_t> copy = picture.Rgba();
        perByte = static_cast<double>(memory.GrowthBytes()) / static_cast<double>(copy.size());
    }
    for (const auto orientation : {platform::ImageOrientation::Up, platform::ImageOrientation::Right}) {
        auto screen = Show(picture, orientation);
        std::size_t growth = 0;
        {
            testsupport::PeakMemory memory;
            driver().Tap(screen->buttonSave);
            growth = memory.GrowthBytes();
        }
        WaitQuiet();
        driver().Settle();
        // The turned copy counts too where freed memory stays taken a while (a sanitizer's
        // quarantine).
        const std::size_t turned = orientation == platform::ImageOrientation::Up ? 0 : picture.Rgba().size();
        EXPECT_LT(static_cast<double>(growth),
                  static_cast<double>(pngBytes + textBytes + turned) * perByte * 1.25)
            << static_cast<int>(orientation) << ": PNG " << pngBytes << ", text " << textBytes;
        ASSERT_FALSE(Banners().empty());
        EXPECT_EQ(Banners().back(), std::string(hr::ErrorTitle) + " | " + hr::UploadErrorText + " | error");
        navigation->PopViewController(false);
        driver().Settle();
    }
}

}  // namespace
