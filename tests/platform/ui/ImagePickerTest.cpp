/*
 * Tests the image picker from presentation to dismissal, with UIDriver standing in for the user
 * who chooses a file or cancels. The fixture shows a recording screen in a window and writes a
 * small PNG into a pictures folder; each test presents the shared picker over that screen. A pick
 * runs through the driver to the picker's delegate, which stores the result dictionary and
 * dismisses the picker. Which sources exist and where bare file names are looked up is set on the
 * environment's ImagePickerSources service.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/graphics/PngCodec.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UIViewDescription.h"
#include "platform/ui/UIWindow.h"
#include "tests/platform/ui/RecordingController.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;
using Log = std::vector<std::string>;

namespace {

class PickerRecordingDelegate : public UIImagePickerControllerDelegate {
  public:
    // The delegate itself must dismiss the picker after a pick. The dictionary is copied into
    // picks first, so the tests can examine it once the picker has gone.
    void FinishedPickingMedia(UIImagePickerController& picker, const NSDictionary& info) override {
        picks.push_back(info);
        picker.DismissViewController(true);
    }
    std::vector<NSDictionary> picks;
};

// Member order matters: the driver and the picture path are initialised from test, and the screen
// from log, so those must stay declared first. Destruction runs in reverse, which leaves the
// environment until last.
struct ImagePickerTest : testing::Test {
    testsupport::TestEnvironment test;
    UIDriver driver{test.Env()};
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<uitest::RecordingController> screen =
        std::make_shared<uitest::RecordingController>("A", log);
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UIImagePickerController> picker = std::make_shared<UIImagePickerController>();
    std::shared_ptr<PickerRecordingDelegate> delegate = std::make_shared<PickerRecordingDelegate>();
    std::filesystem::path pictureFile = test.DataFolder() / "pictures" / "shot.png";

    ImagePickerTest() {
        window->SetRootViewController(screen);
        window->MakeKeyAndVisible();
        driver.Settle();
        std::filesystem::create_directories(pictureFile.parent_path());
        const auto png =
            PngCodec::Encode(testsupport::TwoColourPicture(6, 4, {255, 0, 0, 255}, {0, 0, 255, 255}));
        // The temporary stream is closed at the end of this statement, so the whole file is on
        // disk before a test picks it.
        std::ofstream(pictureFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        picker->SetDelegate(delegate);
        // Showing the window has already logged events for screen A; clearing them lets a test
        // compare the log with its own steps only.
        log->clear();
    }
};

// Switching off the camera must leave the photo library available, and choosing the missing source
// afterwards throws.
TEST_F(ImagePickerTest, SourcesAreAvailableUntilTheDeviceLacksOne) {
    EXPECT_TRUE(UIImagePickerController::IsSourceTypeAvailable(UIImagePickerControllerSourceType::Camera));
    test.Env().Service<ImagePickerSources>().SetAvailable(UIImagePickerControllerSourceType::Camera, false);
    EXPECT_FALSE(UIImagePickerController::IsSourceTypeAvailable(UIImagePickerControllerSourceType::Camera));
    EXPECT_TRUE(
        UIImagePickerController::IsSourceTypeAvailable(UIImagePickerControllerSourceType::PhotoLibrary));
    EXPECT_THROW(picker->SetSourceType(UIImagePickerControllerSourceType::Camera), std::invalid_argument);
}

TEST_F(ImagePickerTest, PickingAFileHandsTheDelegateTheEditedPicture) {
    test.Env().Service<ImagePickerSources>().SetLibraryFolder(pictureFile.parent_path());
    picker->SetAllowsEditing(true);
    screen->PresentViewController(picker, true);
    driver.Settle();
    EXPECT_EQ(*log, (Log{"A will disappear*", "A did disappear*"}));
    EXPECT_NE(driver.DescribeScreen().find("image picker \"photo library\" pictures: \"shot.png\" (editing)"),
              std::string::npos)
        << driver.DescribeScreen();
    EXPECT_EQ(driver.ImagePicker(), picker);

    driver.PickPicture("shot.png");  // found in the library folder
    ASSERT_EQ(delegate->picks.size(), 1u);
    // The dictionary holds values of a general type, so the cast yields null if the entry is no
    // UIImage, which the assertion below catches. at() throws if the key is absent.
    auto edited =
        std::dynamic_pointer_cast<UIImage>(delegate->picks[0].at(UIImagePickerControllerEditedImage));
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->Size(), (CGSize{6, 4}));
    // The recording delegate dismissed the picker, so the driver no longer finds one and screen A
    // has appeared again.
    EXPECT_EQ(driver.ImagePicker(), nullptr);
    EXPECT_EQ(log->back(), "A did appear*");
}

TEST_F(ImagePickerTest, ACameraSizePictureIsHandedOverWhole) {
    // What is picked is kept and sent, not only shown: it is read whole, not toward the screen.
    const auto large = test.DataFolder() / "large.jpg";
    const auto jpeg = testsupport::EncodeGreyJpeg(4032, 3024, 90);
    std::ofstream(large, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    screen->PresentViewController(picker, false);
    driver.Settle();
    // A full path is picked here, so no library folder has to be set.
    driver.PickPicture(large);
    ASSERT_EQ(delegate->picks.size(), 1u);
    auto original =
        std::dynamic_pointer_cast<UIImage>(delegate->picks[0].at(UIImagePickerControllerOriginalImage));
    ASSERT_NE(original, nullptr);
    // Compares pixels of the bitmap, so a picture scaled down while loading would fail: all 4032
    // by 3024 must be there.
    EXPECT_EQ(original->Bitmap()->Width(), 4032);
    EXPECT_EQ(original->Bitmap()->Height(), 3024);
}

TEST_F(ImagePickerTest, WithoutEditingOnlyTheOriginalAndCancelDismisses) {
    screen->PresentViewController(picker, false);
    driver.Settle();
    // A failed pick leaves the picker on screen, which is why the next line can pick again without
    // presenting it anew.
    EXPECT_THROW(driver.PickPicture(test.DataFolder() / "missing.png"), UIDriverError);
    driver.PickPicture(pictureFile);
    ASSERT_EQ(delegate->picks.size(), 1u);
    EXPECT_EQ(delegate->picks[0].count(UIImagePickerControllerEditedImage), 0u);
    EXPECT_NE(delegate->picks[0].at(UIImagePickerControllerOriginalImage), nullptr);

    // A delegate without its own cancel: the picker goes away.
    picker->SetDelegate(std::make_shared<UIImagePickerControllerDelegate>());
    // The same picker object can be presented again after the earlier dismissal.
    screen->PresentViewController(picker, false);
    driver.Settle();
    driver.CancelImagePicker();
    EXPECT_EQ(driver.ImagePicker(), nullptr);
    EXPECT_THROW(driver.CancelImagePicker(), UIDriverError);
}

// A name that is no file says so and where it was looked for; a file that is there but no
// picture says that instead, and a picture refused only for its size that it is too large.
TEST_F(ImagePickerTest, AMissingFileIsSaidToBeMissingWithWhereItWasLookedFor) {
    const auto library = pictureFile.parent_path();
    // A relative name is looked for in the library folder, if one is set, and then here, so the
    // expected messages depend on where the test runs.
    const auto working = std::filesystem::current_path();
    const auto notPicture = test.DataFolder() / "notes.png";
    std::ofstream(notPicture) << "no picture";
    const auto tooLarge = test.DataFolder() / "wide.png";
    // One pixel a side over the 8192 allowed for a PNG, though well under the general limit of
    // 16384, so the size alone is the reason for refusal.
    const auto wide = testsupport::EncodeBlackPng(8193, 8193);
    std::ofstream(tooLarge, std::ios::binary)
        .write(reinterpret_cast<const char*>(wide.data()), static_cast<std::streamsize>(wide.size()));
    // Each case pairs a file with the exact message. A full path names only its own folder, even
    // with a library set, and the control character 0x1b must come out as the visible text \x1b.
    const struct {
        bool withLibrary;
        std::filesystem::path file;
        std::string said;
    } cases[] = {
        {true, "nothere.jpg",
         "\"nothere.jpg\": it is not there (looked for in " + library.string() + " and " + working.string() +
             ")"},
        {false, "nothere.jpg", "\"nothere.jpg\": it is not there (looked for in " + working.string() + ")"},
        {true, test.DataFolder() / "gone" / "x.png",
         UIViewDescription::Quote((test.DataFolder() / "gone" / "x.png").string()) +
             ": it is not there (looked for in " + (test.DataFolder() / "gone").string() + ")"},
        {true, "bad\x1b[2J.png",
         "\"bad\\x1b[2J.png\": it is not there (looked for in " + library.string() + " and " +
             working.string() + ")"},
        {true, notPicture, "\"" + notPicture.string() + "\" is not a picture file (PNG or JPEG)"},
        {true, tooLarge,
         "\"" + tooLarge.string() +
             "\" is too large a picture (at most 16384 pixels a side and 64 MB; a PNG at most 8192 x 8192 "
             "pixels)"},
    };
    screen->PresentViewController(picker, false);
    driver.Settle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        // Set anew for each case because the service keeps its value between them. An empty path
        // means no library, and the message then names the working folder alone.
        test.Env().Service<ImagePickerSources>().SetLibraryFolder(c.withLibrary ? library
                                                                                : std::filesystem::path());
        try {
            driver.PickPicture(c.file);
            // Unlike FAIL(), this does not return, so the remaining cases still run.
            ADD_FAILURE() << "picked";
        } catch (const UIDriverError& error) {
            EXPECT_EQ(error.what(), c.said);
        }
    }
    // After all the refusals the delegate has heard nothing and the picker is still up.
    EXPECT_TRUE(delegate->picks.empty());
    EXPECT_EQ(driver.ImagePicker(), picker);
}

}  // namespace
