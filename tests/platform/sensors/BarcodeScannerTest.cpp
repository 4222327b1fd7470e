/*
 * Runs the barcode scanner from start to outcome against simulated camera hardware. Scan presents
 * the camera controller over a root controller, FrameSource plays the part of the lens, and the
 * scan ends with a decoded text, a cancellation or an error. The fixture gathers each outcome in a
 * vector and settles the user interface after starting a scan, so a test can inspect the screen
 * straight away. Frames are accepted only while the camera runs, hence tests start a scan before
 * showing one and settle again afterwards. The decoder, the torch and the loading of picture files
 * are checked as well.
 */
#include <gtest/gtest.h>

#include "platform/graphics/PictureLimits.h"
#include "platform/graphics/PngCodec.h"
#include "platform/sensors/AVCaptureDevice.h"
#include "platform/sensors/BarcodeScanner.h"
#include "platform/sensors/CaptureHardware.h"
#include "platform/sensors/ScannerViewController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/QrFrame.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;

namespace {

// Counts how often the root is covered and uncovered. The base class is called first, so its own
// handling of appearance still takes place.
struct Recorder : UIViewController {
    int appearances = 0, disappearances = 0;
    void ViewWillAppear(bool animated) override {
        UIViewController::ViewWillAppear(animated);
        ++appearances;
    }
    void ViewWillDisappear(bool animated) override {
        UIViewController::ViewWillDisappear(animated);
        ++disappearances;
    }
};

// The environment is the first member: it exists before the window, controllers and scanner are
// created, and is destroyed after them.
struct BarcodeScannerTest : testing::Test {
    testsupport::TestEnvironment test;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<Recorder> root = std::make_shared<Recorder>();
    std::shared_ptr<BarcodeScanner> scanner = std::make_shared<BarcodeScanner>();
    std::vector<BarcodeScanner::Outcome> outcomes;
    UIDriver driver;

    BarcodeScannerTest() {
        window->SetRootViewController(root);
        window->MakeKeyAndVisible();
        // Lets the root finish appearing, so every test begins with its appearance count at 1.
        driver.Settle();
    }
    // Starts a scan and waits for the interface to come to rest. A scan that cannot run has
    // already added its outcome when this returns.
    void Scan() {
        scanner->Scan([this](const BarcodeScanner::Outcome& outcome) {
            EXPECT_TRUE(test.Loop().IsMainThread());
            outcomes.push_back(outcome);
        });
        driver.Settle();
    }
    // An exception_ptr gives no direct access to its text, so the error is thrown again and
    // caught. A null error gives an empty string.
    static std::string ErrorText(const BarcodeScanner::Outcome& outcome) {
        try {
            if (outcome.Error) std::rethrow_exception(outcome.Error);
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
};

}  // namespace

TEST_F(BarcodeScannerTest, DecoderReadsANoisyTurnedFrameAndNothingFromABlankOne) {
    auto frame = testsupport::RenderQrFrame("QXxCfEM=");
    ASSERT_EQ(frame->Width(), 1280);
    const auto result = BarcodeDecoder::Decode(*frame);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Text, "QXxCfEM=");
    EXPECT_EQ(result->Format, "QRCode");
    EXPECT_FALSE(BarcodeDecoder::Decode(*testsupport::RenderBlankFrame()));
}

TEST_F(BarcodeScannerTest, ScanShowsTheCameraOverTheRootAndCompletesWithTheTextAfterItLeaves) {
    auto overlay = std::make_shared<UIView>();
    scanner->UseCustomOverlay = true;
    scanner->CustomOverlay = overlay;
    Scan();
    ASSERT_TRUE(scanner->IsScanning());
    EXPECT_EQ(root->PresentedViewController(), scanner->Controller());
    // The camera controller covers the root, which therefore disappears once.
    EXPECT_EQ(root->disappearances, 1);
    EXPECT_EQ(overlay->Frame(), UIScreen::MainScreen()->Bounds());  // sized to the preview
    EXPECT_NE(driver.DescribeScreen().find("camera preview"), std::string::npos);

    // Frames without a code change nothing; the first with one ends the scan.
    EXPECT_TRUE(FrameSource::Current().Show({testsupport::RenderBlankFrame(), "blank"}));
    driver.Settle();
    EXPECT_TRUE(scanner->IsScanning());
    EXPECT_NE(driver.DescribeScreen().find("last saw \"blank\""), std::string::npos);
    // The text is reported along with the dismissal: by the time the interface settles there is
    // one outcome and nothing is presented.
    FrameSource::Current().Show({testsupport::RenderQrFrame("SGVsbG8="), "code"});
    driver.Settle();
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0].Result);
    EXPECT_EQ(outcomes[0].Result->Text, "SGVsbG8=");
    EXPECT_FALSE(outcomes[0].Error);
    EXPECT_EQ(root->PresentedViewController(), nullptr);
    // Once when the window was shown and once when the camera left.
    EXPECT_EQ(root->appearances, 2);
    EXPECT_EQ(overlay->Superview(), nullptr);
    // The camera is off between scans.
    EXPECT_FALSE(FrameSource::Current().Show({testsupport::RenderQrFrame("x"), "late"}));
}

TEST_F(BarcodeScannerTest, CancelFromThePlainOverlayCompletesWithoutResult) {
    Scan();
    // This button belongs to the built-in overlay, which is in use because no custom one was set.
    driver.Tap("Cancel");
    driver.Settle();
    ASSERT_EQ(outcomes.size(), 1u);
    // A cancelled scan carries neither result nor error, which is how a caller tells it from a
    // failure.
    EXPECT_FALSE(outcomes[0].Result);
    EXPECT_FALSE(outcomes[0].Error);
    EXPECT_FALSE(scanner->IsScanning());
    scanner->Cancel();  // nothing to cancel
    driver.Settle();
    EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(BarcodeScannerTest, TorchFollowsTheCameraAndGoesOffWithTheScan) {
    ASSERT_TRUE(AVCaptureDevice::DefaultDeviceWithMediaType(AVMediaType::Video));
    EXPECT_FALSE(AVCaptureDevice::DefaultDeviceWithMediaType(AVMediaType::Audio));
    Scan();
    scanner->Torch(true);
    EXPECT_TRUE(scanner->IsTorchOn());
    EXPECT_NE(driver.DescribeScreen().find("torch on"), std::string::npos);
    // Nobody switches the torch off here; the end of the scan does it.
    scanner->Cancel();
    driver.Settle();
    EXPECT_FALSE(scanner->IsTorchOn());

    // Taking the torch away leaves the camera device in place, and asking for light is then
    // ignored without an exception.
    CaptureHardware::Current().SetTorchPresent(false);
    EXPECT_FALSE(AVCaptureDevice::DefaultDeviceWithMediaType(AVMediaType::Video)->HasTorch());
    scanner->Torch(true);
    EXPECT_FALSE(scanner->IsTorchOn());
}

TEST_F(BarcodeScannerTest, AScanThatCannotRunCompletesWithItsError) {
    // The failure comes back as an outcome, like any other ending, and no controller is presented
    // for it.
    CaptureHardware::Current().SetCameraPresent(false);
    EXPECT_FALSE(AVCaptureDevice::DefaultDeviceWithMediaType(AVMediaType::Video));
    Scan();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(ErrorText(outcomes[0]), "the device has no camera");
    EXPECT_EQ(root->PresentedViewController(), nullptr);

    CaptureHardware::Current().SetCameraPresent(true);
    Scan();
    Scan();  // one at a time
    // One outcome is from the scan without a camera, the other from the refused second scan. The
    // scan in progress has not reported and carries on.
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(ErrorText(outcomes[1]), "a scan is already running");
    EXPECT_TRUE(scanner->IsScanning());
}

TEST_F(BarcodeScannerTest, ImageFilesAreShownToTheCamera) {
    const auto file = test.DataFolder() / "code.png";
    {
        const auto bytes =
            PngCodec::Encode(*testsupport::RenderQrFrame("ZmlsZQ==", {.width = 640, .height = 480}));
        std::FILE* out = std::fopen(file.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        // Closing flushes the buffered bytes, so the whole picture is on disk before it is read
        // back.
        std::fclose(out);
    }
    // With the camera off, a readable file is turned down with false, not with an exception.
    EXPECT_FALSE(FrameSource::Current().ShowFile(file));  // camera off
    Scan();
    EXPECT_TRUE(FrameSource::Current().ShowFile(file));
    driver.Settle();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].Result->Text, "ZmlsZQ==");
    // A file that is not there is said to be missing, with the folder it was looked for in.
    const auto missing = test.DataFolder() / "codes" / "missing.png";
    try {
        // The scan has ended by now, so the camera is off again; a file that cannot be read throws
        // even then.
        FrameSource::Current().ShowFile(missing);
        ADD_FAILURE() << "a missing file was shown";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "cannot read the image " + missing.string() +
                                                 ": it is not there (looked for in " +
                                                 (test.DataFolder() / "codes").string() + ")");
    }
}

// A picture refused only for its size is said to be too large, as the image picker says; other
// bytes are no picture.
TEST_F(BarcodeScannerTest, AnImageFileTooLargeIsSaidToBeSo) {
    // Kept running throughout, so a picture accepted by mistake would have a scan to reach.
    Scan();
    const auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const auto file = test.DataFolder() / name;
        std::FILE* out = std::fopen(file.c_str(), "wb");
        EXPECT_NE(out, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
        return file;
    };
    const std::string tooLarge = ": it is too large a picture (" + PictureLimits::Text() + ")";
    // The first picture is a single pixel over the side limit and only one pixel high, so its
    // width alone must be enough to refuse it. For the plain text the expected message ends after
    // the path.
    const struct {
        std::filesystem::path file;
        std::string said;
    } cases[] = {
        {write("wide.png", testsupport::EncodeBlackPng(PictureLimits::MaxDimension + 1, 1)), tooLarge},
        {write("big.png", testsupport::EncodeBlackPng(8193, 8193)), tooLarge},
        {write("text.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}), ""},
    };
    for (const auto& c : cases) {
        try {
            FrameSource::Current().ShowFile(c.file);
            ADD_FAILURE() << c.file << " was shown";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "cannot read the image " + c.file.string() + c.said);
        }
    }
    // None of the refused files may end the running scan, not even as an error.
    driver.Settle();
    EXPECT_TRUE(outcomes.empty());
}
