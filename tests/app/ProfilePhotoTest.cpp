/*
 * Drives the home screen's profile photo from end to end: it is read from the documents folder or
 * fetched through the service, replaced by a tap, a source choice and a pick, then checked on
 * screen, on disk and in the recorded requests. ShowHome builds a new tab controller and window
 * and leaves `home` pointing at the controller under test, so files and replies that its load
 * should find must be in place before the call. ShowHome and Pick both end by waiting for the
 * outstanding service calls, so the expectations after them see a settled state.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>

#include "app/AppDelegate.h"
#include "app/HomeTabController.h"
#include "app/HomeViewController.h"
#include "app/PhotoTexts.h"
#include "app/SharedTexts.h"
#include "platform/core/Base64.h"
#include "platform/core/File.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/PngCodec.h"
#include "platform/soap/SoapRuntime.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/ClientTest.h"
#include "tests/app/ConsoleLines.h"
#include "tests/support/PictureFiles.h"

namespace {

namespace fs = std::filesystem;
using platform::CGImage;
using platform::ImageOrientation;
using testsupport::NearColour;
using testsupport::PictureBlue;
using testsupport::PictureGreen;
using testsupport::PictureRed;
using testsupport::PictureYellow;

// The default person id, which is also the stem of the photo's file name: PhotoFile() gives
// P-1001.png in the documents folder.
constexpr const char* Key = "P-1001";

// While it lives, no file of the process grows past `bytes`: a write beyond fails (EFBIG)
// as on a full disk.
class FileSizeLimit {
  public:
    // The signal is ignored before the limit drops, because the default action of SIGXFSZ ends the
    // process; ignored, the write just returns its error. Only the soft limit changes: the hard
    // one stays as it was, so the destructor may raise the soft limit again without privileges.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back first and the handler second, so at no moment is the small limit in
    // force while the signal could end the process.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    // A copy would restore the limit as soon as either object died, while the other is still meant
    // to hold it down.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// Fixture for a signed-in user with a home screen. The constructor only prepares the configuration
// and the delegate; `tabs`, `window` and `home` stay null until a test calls ShowHome.
class ProfilePhotoTest : public apptest::ClientTest {
  protected:
    ProfilePhotoTest() {
        StoreConfiguration();
        delegate = std::make_shared<hr::AppDelegate>();
        platform::UIApplication::SharedApplication()->SetDelegate(delegate);
    }

    // Signs in by writing the user record straight into the delegate, with no login call. A test
    // may call this more than once: each call makes a new controller that loads the photo afresh,
    // while the files, the back office's data and the recorded requests carry over. `home` is
    // taken from the delegate only after the window is up and the driver has settled.
    void ShowHome(std::optional<std::string> personId = Key) {
        hr::UserRecord user;
        user.Success = true;
        user.DisplayName = "Alice Archer";
        user.PersonId = std::move(personId);
        user.Functions = std::vector<hr::FunctionEntry>{};
        delegate->CurrentUser = user;
        tabs = std::make_shared<hr::HomeTabController>();
        window = std::make_shared<platform::UIWindow>(platform::UIScreen::MainScreen()->Bounds());
        window->SetRootViewController(tabs);
        window->MakeKeyAndVisible();
        driver().Settle();
        home = delegate->HomeController;
        WaitQuiet();
    }
    void WaitQuiet() {
        WaitFor(
            [] {
                // No engine at all counts as quiet, so the wait also ends when no service call was
                // ever made.
                auto engine = platform::SoapRuntime::CurrentEngine();
                return !engine || engine->OutstandingCount() == 0;
            },
            "the service calls to end");
    }
    // Joins the key and the extension without any check, so a test can name the file a key would
    // lead to even where the app refuses that key.
    fs::path PhotoFile(const std::string& key = Key) { return test.Env().DocumentsFolder() / (key + ".png"); }
    // Writes into the data folder, next to the documents folder and not inside it, so a source
    // picture is never taken for a stored photo. It does turn up when a test lists the whole data
    // folder.
    fs::path Picture(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const auto path = test.DataFolder() / name;
        platform::File::WriteAtomic(path, bytes);
        return path;
    }
    // Taps the photo, chooses the source and picks the file.
    void Pick(const fs::path& file, const char* source = hr::PhotoLibraryButtonText) {
        // The three steps depend on each other: the tap raises the sheet, its button opens the
        // picker, and only then is there a picker to hand the file to.
        driver().Tap(home->headImageView);
        driver().ChooseButton(source);
        driver().PickPicture(file);
        WaitQuiet();
    }
    // Returns what has been recorded since the start of the test or the last ClearRequests, so the
    // counts add up over several ShowHome calls.
    std::vector<host::SoapRequest> Calls(const char* operation) {
        return office.Requests(host::SoapService::HrService, operation);
    }

    std::shared_ptr<hr::AppDelegate> delegate;
    std::shared_ptr<hr::HomeTabController> tabs;
    std::shared_ptr<platform::UIWindow> window;
    std::shared_ptr<hr::HomeViewController> home;
};

TEST_F(ProfilePhotoTest, ACircleWithAWhiteBorderThatTakesTaps) {
    ShowHome();
    const auto& layer = home->headImageView->Layer();
    // A corner radius of half the height turns a square view into a circle, and masking to bounds
    // is what cuts the picture to that shape.
    EXPECT_EQ(layer->CornerRadius(), home->headImageView->Frame().Height() / 2);
    EXPECT_TRUE(layer->MasksToBounds());
    EXPECT_EQ(layer->BorderWidth(), 2);
    EXPECT_EQ(layer->BorderColor(), (platform::CGColor{1, 1, 1, 1}));
    EXPECT_EQ(layer->ShadowOffset(), (platform::CGSize{4, 4}));
    EXPECT_TRUE(home->headImageView->UserInteractionEnabled());
    ASSERT_NE(home->HeadImageTap, nullptr);
}

TEST_F(ProfilePhotoTest, AStoredPhotoFileIsShownWithoutAServiceCall) {
    // Written before ShowHome, since the photo is looked up while the home screen loads. The left
    // half is red, so pixel (0, 0) tells this file from an empty view.
    platform::File::WriteAtomic(PhotoFile(), platform::PngCodec::Encode(testsupport::TwoColourPicture(
                                                 96, 96, PictureRed, PictureBlue)));
    ShowHome();
    ASSERT_NE(home->headImageView->Image(), nullptr);
    EXPECT_EQ(home->headImageView->Image()->Bitmap()->PixelAt(0, 0), PictureRed);
    EXPECT_TRUE(Calls("GetHeadImage").empty());
}

// A stored photo that cannot be read (a broken write, a file put there by hand) counts as
// none: it is set aside with a console line, as the store files are, and the back office's
// photo shows.
TEST_F(ProfilePhotoTest, AnUnreadableStoredPhotoIsSetAsideAndTheBackOfficesShows) {
    // Begins with the first bytes of a PNG signature but holds no picture, so the file exists and
    // can be opened, yet fails to decode.
    platform::File::WriteAtomic(PhotoFile(), std::string_view("\x89PNG half a photo"));
    office.Data().SetHeadImage(Key, platform::Base64::Encode(platform::PngCodec::Encode(
                                        testsupport::TwoColourPicture(8, 8, PictureBlue, PictureBlue))));
    // Created before ShowHome so that the line printed during the load is among those it holds.
    apptest::ConsoleLines console;
    ShowHome();
    // One load does both steps: it moves the bad file away and goes on to ask the service, with no
    // second visit needed.
    EXPECT_EQ(Calls("GetHeadImage").size(), 1u);
    ASSERT_NE(home->headImageView->Image(), nullptr);
    EXPECT_EQ(home->headImageView->Image()->Bitmap()->PixelAt(0, 0), PictureBlue);
    EXPECT_FALSE(fs::exists(PhotoFile()));
    EXPECT_EQ(platform::File::ReadAll(PhotoFile().string() + ".corrupt"), "\x89PNG half a photo");
    EXPECT_TRUE(console.Contains(std::string("unreadable ") + Key + ".png (not a picture) kept as " + Key +
                                 ".png.corrupt"))
        << ::testing::PrintToString(console.Lines());
    ShowHome();  // no photo now: the back office is asked again
    EXPECT_EQ(Calls("GetHeadImage").size(), 2u);
}

TEST_F(ProfilePhotoTest, APickedPictureIsSqueezedStoredSentAndShown) {
    ShowHome();
    ASSERT_EQ(Calls("GetHeadImage").size(), 1u);  // no file yet
    const auto file =
        Picture("wide.png",
                platform::PngCodec::Encode(testsupport::TwoColourPicture(300, 100, PictureRed, PictureBlue)));
    Pick(file);

    // These bytes are the reference for the rest of the test: the upload, once decoded, and the
    // shown image, once encoded, must both equal them exactly.
    const auto stored = platform::File::ReadAllBytes(PhotoFile());
    const auto image = platform::PngCodec::Decode(stored);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 96);
    EXPECT_EQ(image->Height(), 96);
    // Squeezed, not cropped: each half of the picture fills half the square, top to bottom.
    for (int y : {0, 95}) {
        EXPECT_EQ(image->PixelAt(0, y), PictureRed);
        // The colour edge at x = 150 of 300 lands at 150 * 96 / 300 = 48. Columns 44 and 51 keep a
        // few pixels away from it, where scaling may blend the two colours.
        EXPECT_EQ(image->PixelAt(44, y), PictureRed);
        EXPECT_EQ(image->PixelAt(51, y), PictureBlue);
        EXPECT_EQ(image->PixelAt(95, y), PictureBlue);
    }
    const auto uploads = Calls("UploadHeadImage");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Value("personId"), Key);
    EXPECT_EQ(platform::Base64::Decode(uploads[0].Value("imageData")), stored);
    ASSERT_NE(home->headImageView->Image(), nullptr);
    EXPECT_EQ(home->headImageView->Image()->AsPNG(), stored);
    // The back office holds the very base-64 text that was sent, so a later download would give
    // the same photo.
    EXPECT_EQ(office.Data().HeadImage(Key), uploads[0].Value("imageData"));
}

TEST_F(ProfilePhotoTest, ARotatedCameraPictureIsStoredUpright) {
    ShowHome();
    // Taken sideways: the stored bitmap's left half is the picture's top.
    const auto file = Picture(
        "shot.jpg", testsupport::EncodeJpeg(testsupport::TwoColourPicture(200, 100, PictureRed, PictureBlue),
                                            ImageOrientation::Right));
    // The 200 x 100 bitmap is turned a quarter clockwise to 100 x 200, which brings its red left
    // half to the top, and is then squeezed into the square. Hence both samples at y = 5 are red
    // and the one at y = 90 is blue. The colours are compared loosely because JPEG is lossy.
    Pick(file, hr::CameraButtonText);
    const auto image = platform::PngCodec::Decode(platform::File::ReadAllBytes(PhotoFile()));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(NearColour(image->PixelAt(10, 5), PictureRed));
    EXPECT_TRUE(NearColour(image->PixelAt(85, 5), PictureRed));
    EXPECT_TRUE(NearColour(image->PixelAt(10, 90), PictureBlue));
    // The turn is already in the pixels, so the shown image must not carry an orientation that
    // would turn it a second time.
    EXPECT_EQ(home->headImageView->Image()->Orientation(), platform::UIImageOrientation::Up);
    // What was sent is the stored file.
    EXPECT_EQ(platform::Base64::Decode(Calls("UploadHeadImage").at(0).Value("imageData")),
              platform::File::ReadAllBytes(PhotoFile()));
}

TEST_F(ProfilePhotoTest, EachOrientationOfACameraPictureIsStoredUpright) {
    ShowHome();
    // Stored 200 x 100 in four quadrants; the stored photo's quadrants from the top left, the
    // top right, the bottom left and the bottom right once the orientation is applied.
    const auto bitmap =
        testsupport::FourColourPicture(200, 100, PictureRed, PictureGreen, PictureBlue, PictureYellow);
    // All rounds share one stored file, which each Pick replaces, so the file has to be read back
    // within the same round. The orientation's number is in the picture's name and in the failure
    // messages.
    for (const auto& c :
         testsupport::EightOrientations(PictureRed, PictureGreen, PictureBlue, PictureYellow)) {
        const int o = static_cast<int>(c.orientation);
        Pick(Picture("shot" + std::to_string(o) + ".jpg", testsupport::EncodeJpeg(bitmap, c.orientation)),
             hr::CameraButtonText);
        const auto image = platform::PngCodec::Decode(platform::File::ReadAllBytes(PhotoFile()));
        ASSERT_NE(image, nullptr) << o;
        // 24 and 72 are the middles of the two halves of 96, so each sample sits in the centre of
        // its quadrant, far from the blended edges.
        EXPECT_TRUE(NearColour(image->PixelAt(24, 24), c.topLeft)) << o;
        EXPECT_TRUE(NearColour(image->PixelAt(72, 24), c.topRight)) << o;
        EXPECT_TRUE(NearColour(image->PixelAt(24, 72), c.bottomLeft)) << o;
        EXPECT_TRUE(NearColour(image->PixelAt(72, 72), c.bottomRight)) << o;
    }
}

TEST_F(ProfilePhotoTest, ANewPhotoReplacesTheStoredFileWholeOrNotAtAll) {
    ShowHome();
    Pick(Picture("red.png",
                 platform::PngCodec::Encode(testsupport::TwoColourPicture(10, 10, PictureRed, PictureRed))));
    const auto first = platform::File::ReadAllBytes(PhotoFile());
    // Keeps the image object itself, so the later comparison proves that the view was not given
    // another one, not even one with equal pixels.
    const auto shown = home->headImageView->Image();

    // A write that fails part-way (the disk full) leaves the stored photo as it was, and
    // nothing is sent or shown.
    const auto blue = Picture("blue.png", platform::PngCodec::Encode(testsupport::FourColourPicture(
                                              96, 96, PictureBlue, PictureGreen, PictureRed, PictureYellow)));
    {
        // A PNG's signature and header chunk alone take 33 bytes, so no photo fits into 16. The
        // limit holds for every file the process writes, which is why blue.png is written before
        // this block and the block ends before the next good pick.
        FileSizeLimit full(16);
        Pick(blue);
    }
    EXPECT_EQ(platform::File::ReadAllBytes(PhotoFile()), first);
    // The one upload is that of the red picture; the failed write stops the sequence before the
    // sending.
    EXPECT_EQ(Calls("UploadHeadImage").size(), 1u);
    EXPECT_EQ(home->headImageView->Image(), shown);

    // The new file takes the old one's name: a second name for the old file keeps the old
    // photo, as a rewrite in place would not.
    fs::create_hard_link(PhotoFile(), test.DataFolder() / "old-photo.png");
    Pick(blue);
    EXPECT_EQ(platform::File::ReadAllBytes(test.DataFolder() / "old-photo.png"), first);
    const auto stored = platform::PngCodec::Decode(platform::File::ReadAllBytes(PhotoFile()));
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(NearColour(stored->PixelAt(10, 10), PictureBlue));
    EXPECT_EQ(Calls("UploadHeadImage").size(), 2u);
    // No temporary file stays behind.
    std::vector<std::string> documents;
    // The hard link was made in the data folder, one level up, so it does not appear here, whereas
    // a leftover of the failed or of the good write in this folder would.
    for (const auto& entry : fs::directory_iterator(test.Env().DocumentsFolder()))
        documents.push_back(entry.path().filename().string());
    EXPECT_EQ(documents, std::vector<std::string>{std::string(Key) + ".png"});
}

TEST_F(ProfilePhotoTest, ALargeDownloadedPhotoIsReadNoLargerThanItIsDrawn) {
    // A JPEG is read scaled down toward the photo's size.
    office.Data().SetHeadImage(Key, platform::Base64::Encode(testsupport::EncodeGreyJpeg(4000, 3000, 90)));
    ShowHome();
    ASSERT_NE(home->headImageView->Image(), nullptr);
    // Refers into the image of the current home screen, so it must not be used after the next
    // ShowHome, which replaces that screen.
    const auto& bitmap = *home->headImageView->Image()->Bitmap();
    const int side = platform::UIImage::PixelSideFor(home->headImageView->Frame().Size);
    // The shorter side still covers the drawn square, so the picture is not stretched, while a
    // width below 2000 shows that it was read at less than half its size.
    EXPECT_GE(std::min(bitmap.Width(), bitmap.Height()), side);
    EXPECT_LT(bitmap.Width(), 4000 / 2);
    // A PNG cannot be: one of more pixels than the limit is not shown at all.
    office.Data().SetHeadImage(Key, platform::Base64::Encode(testsupport::EncodeBlackPng(8193, 8193)));
    ShowHome();
    // This is a new controller, so null means that the PNG was turned down, not that the JPEG's
    // view was cleared.
    EXPECT_EQ(home->headImageView->Image(), nullptr);
}

TEST_F(ProfilePhotoTest, ADownloadedPhotoIsShownButNotStored) {
    const auto png =
        platform::PngCodec::Encode(testsupport::TwoColourPicture(8, 8, PictureBlue, PictureBlue));
    office.Data().SetHeadImage(Key, platform::Base64::Encode(png));
    ShowHome();
    ASSERT_NE(home->headImageView->Image(), nullptr);
    EXPECT_EQ(home->headImageView->Image()->Bitmap()->PixelAt(0, 0), PictureBlue);
    EXPECT_FALSE(fs::exists(PhotoFile()));
    ShowHome();  // the next load asks again
    EXPECT_EQ(Calls("GetHeadImage").size(), 2u);
}

TEST_F(ProfilePhotoTest, RepliesWithoutAPictureLeaveThePhotoAsItIs) {
    // The replies fail at different steps: the second is not valid base-64, while the third
    // decodes well but to bytes that are no picture.
    for (const std::string& reply : {std::string(), std::string("not base-64!"),
                                     platform::Base64::Encode(std::string_view("no picture"))}) {
        office.Data().SetHeadImage(Key, reply);
        ShowHome();
        EXPECT_EQ(home->headImageView->Image(), nullptr) << reply;
    }
    // The hook answers in place of the stored data, so this load ends in a service fault instead
    // of a reply.
    office.SetHook(host::SoapService::HrService, "GetHeadImage",
                   [](const host::SoapRequest&) { return host::SoapReply::Fault("no such person"); });
    ShowHome();
    EXPECT_EQ(home->headImageView->Image(), nullptr);
}

TEST_F(ProfilePhotoTest, KeysThatAreNoPlainFileNameNeverReachTheFileSystem) {
    const auto file = Picture(
        "pic.png", platform::PngCodec::Encode(testsupport::TwoColourPicture(10, 10, PictureRed, PictureRed)));
    // A stored file that an unsafe key would name is not shown either.
    platform::File::WriteAtomic(test.Env().DocumentsFolder() / "...png", std::string_view("x"));
    // With the extension added, the first key would lead out of the documents folder and the
    // second into a subfolder. The last gives "...png", the very file written above, so reading it
    // would be noticed.
    for (const char* key : {"../escape", "a/b", ".", ".."}) {
        // Starts the counts again at zero, so each key must show exactly one download and one
        // upload of its own.
        office.ClearRequests();
        ShowHome(key);
        EXPECT_EQ(Calls("GetHeadImage").size(), 1u) << key;
        Pick(file);
        ASSERT_NE(home->headImageView->Image(), nullptr) << key;  // shown
        EXPECT_EQ(Calls("UploadHeadImage").size(), 1u) << key;    // and sent
    }
    // The length is given because a plain literal would end at the zero byte. The string has five
    // characters, but a C path call would see only the first three.
    home->User->PersonId = std::string("nul\0x", 5);
    EXPECT_EQ(home->HeadImagePath(), std::nullopt);
    home->User->PersonId = "plain";
    EXPECT_EQ(home->HeadImagePath(), PhotoFile("plain"));

    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(test.DataFolder()))
        entries.push_back(fs::relative(entry.path(), test.DataFolder()).string());
    // Directory iteration has no fixed order, so the names are sorted; uppercase comes before
    // lowercase, which puts pic.png last. The list covers the folder above Documents, so a file
    // written through "../escape" would show up in it.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries,
              (std::vector<std::string>{"Documents", "Documents/...png", "Preferences.json", "pic.png"}));
}

TEST_F(ProfilePhotoTest, AnEmptyKeyStoresTheFileUnderTheExtensionAlone) {
    ShowHome("");
    Pick(Picture("pic.png",
                 platform::PngCodec::Encode(testsupport::TwoColourPicture(10, 10, PictureRed, PictureRed))));
    EXPECT_TRUE(fs::exists(test.Env().DocumentsFolder() / ".png"));
}

TEST_F(ProfilePhotoTest, UnavailableSourcesAlertAndCancelChangesNothing) {
    ShowHome();
    auto& sources = test.Env().Service<platform::ImagePickerSources>();
    // Switched off after the home screen is up, so the app has to ask for the sources when a
    // button is chosen and not once at load.
    sources.SetAvailable(platform::UIImagePickerControllerSourceType::Camera, false);
    sources.SetAvailable(platform::UIImagePickerControllerSourceType::PhotoLibrary, false);
    for (const auto& [button, text] :
         {std::pair{hr::CameraButtonText, hr::CameraUnavailableText},
          std::pair{hr::PhotoLibraryButtonText, hr::PhotoLibraryUnavailableText}}) {
        driver().Tap(home->headImageView);
        driver().ChooseButton(button);
        // Exactly one alert means that the source sheet is gone and the error has taken its place.
        // The check also guards the element accesses below.
        ASSERT_EQ(driver().Alerts().size(), 1u);
        EXPECT_EQ(driver().Alerts()[0].Title, hr::ErrorTitle);
        EXPECT_EQ(driver().Alerts()[0].Message, text);
        EXPECT_EQ(driver().Alerts()[0].Buttons, std::vector<std::string>{hr::CancelButtonText});
        // The alert has to be closed before the next round taps the photo again.
        driver().ChooseButton(hr::CancelButtonText);
        EXPECT_EQ(driver().ImagePicker(), nullptr);
    }
    // Cancelling on the source sheet itself, as opposed to the error alert above, opens neither an
    // alert nor a picker.
    driver().Tap(home->headImageView);
    driver().ChooseButton(hr::CancelButtonText);
    EXPECT_TRUE(driver().Alerts().empty());
    EXPECT_EQ(driver().ImagePicker(), nullptr);
    EXPECT_EQ(home->headImageView->Image(), nullptr);
}

TEST_F(ProfilePhotoTest, ASecondTapReplacesTheSheetAndAPickWithoutPictureAlerts) {
    ShowHome();
    home->ShowHeadImageSheet();
    // Holds the first sheet so that it can still be examined after the second call has replaced it
    // on the controller.
    const auto first = home->PhotoSourceSheet;
    home->ShowHeadImageSheet();
    driver().Settle();
    EXPECT_NE(home->PhotoSourceSheet, first);
    EXPECT_EQ(first->Superview(), nullptr);
    // The driver counts the sheet among its alerts, so a first sheet left on screen would make
    // this two.
    ASSERT_EQ(driver().Alerts().size(), 1u);
    EXPECT_EQ(
        driver().Alerts()[0].Buttons,
        (std::vector<std::string>{hr::CameraButtonText, hr::PhotoLibraryButtonText, hr::CancelButtonText}));
    driver().ChooseButton(hr::CancelButtonText);

    // Calls the handler directly with an empty result, the case of a picker that ends without
    // delivering a picture.
    home->OnHeadImagePicked({});
    ASSERT_EQ(driver().Alerts().size(), 1u);
    EXPECT_EQ(driver().Alerts()[0].Message, hr::NoPictureText);
    EXPECT_FALSE(fs::exists(PhotoFile()));
    EXPECT_TRUE(Calls("UploadHeadImage").empty());
}

TEST_F(ProfilePhotoTest, AFileThatCannotBeWrittenSendsNothing) {
    ShowHome();
    // Made after ShowHome, so the first load finds no photo. A file cannot take the name of an
    // existing folder, so the store fails, and the upload and the display that follow a good write
    // must not happen.
    fs::create_directory(PhotoFile());  // a folder where the file would go
    Pick(Picture("pic.png",
                 platform::PngCodec::Encode(testsupport::TwoColourPicture(10, 10, PictureRed, PictureRed))));
    EXPECT_TRUE(Calls("UploadHeadImage").empty());
    EXPECT_EQ(home->headImageView->Image(), nullptr);
}

}  // namespace
