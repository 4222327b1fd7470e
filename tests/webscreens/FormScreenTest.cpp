/*
 * Drives the form screens through a real web view, from a tapped page link to the service call,
 * the cache file and the page's own state. A bridge link makes the screen ask the page for a name,
 * then open the photo flow or the attachment preview; an uploaded picture returns to the page
 * through the pending values on the app delegate. The pages come from a loopback server, the
 * service calls go to a test back office that records them. Load counts add up over a test, so a
 * wait names the total so far, not the number of new loads.
 */
#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "app/PhotoTexts.h"
#include "app/SharedTexts.h"
#include "platform/core/Base64.h"
#include "platform/core/File.h"
#include "platform/graphics/PngCodec.h"
#include "platform/soap/SoapRuntime.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/WebScreenTest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/RefusingPort.h"
#include "views/LoadingOverlay.h"
#include "web/ApprovalPhoneChangeViewController.h"
#include "web/EditFormViewController.h"
#include "web/PictureViewcontroller.h"
#include "web/WebTexts.h"
#include "web/ZerakUIViewController.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::CGImage;
using testsupport::PictureBlue;
using testsupport::PictureRed;

// A form page as the company writes them: the bridge links and the functions the screens call.
const char* FormPage = R"(<html><head><title>Form</title></head><body style="margin-top: 120px">
<a href="hrapp://takephoto/1">Take photo</a>
<a href="hrapp://viewattachment">View attachment</a>
<a href="hrapp://back/">Back</a>
<a href="hrapp://unknown/x">Unknown command</a>
<a href="hrapp:back">Short address</a>
<a href="next">Next page</a>
<p id="out">none</p>
<script>
var attachment = 'ATT-7', show = 'pic-1', loads = 0, data = null, phone = null, picture = null;
function getAttachmentName() { return attachment; }
function getShowAttachmentName() { return show; }
function setPicture(id, file) { picture = [id, file]; document.getElementById('out').textContent = file; }
function setPageData(record) { loads++; data = record; }
function setPhoneChange() { loads++; phone = Array.prototype.slice.call(arguments); }
</script></body></html>)";

testsupport::CannedReply Page(int status, std::string body) {
    // The engine would keep idle connections open, and the server's end waits for them.
    return testsupport::CannedReply(status, std::move(body), "text/html; charset=utf-8", 0,
                                    {{"Connection", "close"}});
}

// Matching uses the path without its query, so "form?kind=1" still gets the form page. The server
// is a parameter because one test serves the same pages from a second site.
void ServeForms(testsupport::LoopbackServer& server) {
    server.SetResponder([](const testsupport::RecordedRequest& request) {
        if (request.Path == "/forms/form") return Page(200, FormPage);
        if (request.Path == "/forms/next") return Page(200, "<title>Next</title><p>Second page</p>");
        return Page(404, "<p>Not here</p>");
    });
}

// Puts the form pages under "/forms/", so a screen's PagePath of "form" is requested as
// "/forms/form".
class FormScreenTest : public apptest::WebScreenTest {
  protected:
    FormScreenTest() : WebScreenTest("/forms/") { ServeForms(pages); }

    // Loads the screen's view (and so its page), counts its load events, pushes it.
    template <typename T>
    std::shared_ptr<T> Open(const std::string& path) {
        auto screen = std::make_shared<T>();
        // Path and title are set before Push, because Push loads the view and the page load starts
        // with it.
        screen->PagePath = path;
        screen->PageTitle = "Leave";
        return Push(screen);
    }
    // Trigger the call before waiting here: with no engine or nothing outstanding the condition
    // holds at once. That also lets it serve cases where no call is expected. The extra second
    // gives delayed work that follows the last reply time to run.
    void WaitQuiet() {
        WaitFor(
            [] {
                auto engine = platform::SoapRuntime::CurrentEngine();
                return !engine || engine->OutstandingCount() == 0;
            },
            "the service calls to end");
        Advance(1s);
    }
    fs::path PictureFile() {
        const auto path = test.DataFolder() / "shot.png";
        platform::File::WriteAtomic(
            path, platform::PngCodec::Encode(testsupport::TwoColourPicture(60, 40, PictureRed, PictureBlue)));
        return path;
    }
    // Uploaded photos are cached under their picture id and downloaded attachments under their
    // name, both with ".png" added. A page that later asks for a picture by its id therefore finds
    // the file its own upload left.
    fs::path CacheFile(const std::string& name) {
        return test.Env().DocumentsFolder() / hr::CacheFolder / (name + ".png");
    }
    // Returns the calls recorded since the test began, not the ones since the last look, so counts
    // grow from step to step.
    std::vector<host::SoapRequest> Calls(const char* operation) {
        return office.Requests(host::SoapService::HrService, operation);
    }
    // Takes a photo for the page and names it; returns the picture screen.
    std::shared_ptr<hr::PictureViewcontroller> TakePhoto(const std::string& fileName) {
        TapPage("Take photo");
        driver().ChooseButton(hr::PhotoLibraryButtonText);
        driver().PickPicture(PictureFile());
        driver().Settle();
        // The cast gives null when the picture screen did not open, so callers assert on the
        // result before they use it.
        auto picture = std::dynamic_pointer_cast<hr::PictureViewcontroller>(navigation->TopViewController());
        if (picture) picture->textFileName->SetText(fileName);
        return picture;
    }
};

TEST_F(FormScreenTest, APhotoGoesThroughThePictureScreenAndBackToThePage) {
    auto form = Open<hr::ZerakUIViewController>("form?kind=1");
    WaitForLoads(1);
    EXPECT_EQ(pages.Requests().back().Path, "/forms/form");
    // The web view starts at the top of the view and is 20 points shorter than it.
    EXPECT_EQ(PageOf(form)->Frame(), platform::CGRect(0, 0, 320, form->View()->Frame().Height() - 20));
    EXPECT_EQ(form->Overlay, nullptr);

    // The outer spaces must be trimmed and ".png" added, while the inner quotes must survive both
    // the service call and the script call into the page: the result is My "best" 'shot'.png.
    const std::string name = R"(  My "best" 'shot' )";
    auto picture = TakePhoto(name);
    ASSERT_NE(picture, nullptr) << Screen();
    EXPECT_EQ(form->AttachmentName, "ATT-7");
    EXPECT_EQ(picture->AttachmentName, "ATT-7");
    EXPECT_FALSE(navigation->NavigationBarHidden());  // the picture screen shows it again

    driver().Tap(picture->buttonSave);
    WaitQuiet();
    const auto uploads = Calls("UploadPicture");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Value("attachmentName"), "ATT-7");
    EXPECT_EQ(uploads[0].Value("fileName"), R"(My "best" 'shot'.png)");
    const std::string id = uploads[0].Value("pictureId");
    EXPECT_EQ(id.size(), 36u);
    // The decoded upload is kept to compare it with the cache file below: both must hold the same
    // bytes, not just the same picture.
    const auto png = platform::Base64::Decode(uploads[0].Value("pictureData"));
    ASSERT_NE(platform::PngCodec::Decode(png), nullptr);

    // Popped; the form hands the picture to its page once and clears the pending values.
    EXPECT_EQ(navigation->TopViewController(), form);
    // These read what the page's setPicture stored, so they prove that the script ran in the page
    // and not merely that the screen prepared it.
    EXPECT_EQ(Js(form, "picture[0]"), id);
    EXPECT_EQ(Js(form, "picture[1]"), R"(My "best" 'shot'.png)");
    EXPECT_TRUE(delegate->PendingPictureId.empty());
    EXPECT_TRUE(delegate->PendingPictureFile.empty());
    EXPECT_EQ(platform::File::ReadAllBytes(CacheFile(id)), png);
    const auto banners = Banners();
    EXPECT_NE(std::find(banners.begin(), banners.end(),
                        std::string(hr::SuccessTitle) + " | " + hr::UploadSuccessText + " | success"),
              banners.end())
        << ::testing::PrintToString(banners);
}

TEST_F(FormScreenTest, TheDemoFormPageWalksFromItsLoadToThePictureAndBack) {
    // The address must change before View is called below, as that call starts the load from it.
    delegate->WebBaseAddress = office.WebBaseAddress();
    auto edit = std::make_shared<hr::EditFormViewController>();
    edit->FormInfo.Field1 = "ATT-42";
    edit->FormInfo.Field2 = "Overtime <b>Friday</b>";
    edit->PagePath = "forms/EditForm.html";
    // The steps of Open are written out here because the record has to be filled in before the
    // view loads. The handler is attached right after the view exists, so the load is counted when
    // it finishes.
    edit->View();
    PageOf(edit)->LoadFinished += [this](const auto&) { ++finished; };
    navigation->PushViewController(edit, false);
    driver().Settle();
    WaitForLoads(1);
    // Finding the tags in the visible text shows that the page inserted the value as text and not
    // as markup.
    EXPECT_NE(Screen().find("Overtime <b>Friday</b>"), std::string::npos) << Screen();

    TapPage("Take photo");
    driver().ChooseButton(hr::CameraButtonText);
    driver().PickPicture(PictureFile());
    driver().Settle();
    auto picture = std::dynamic_pointer_cast<hr::PictureViewcontroller>(navigation->TopViewController());
    ASSERT_NE(picture, nullptr) << Screen();
    picture->textFileName->SetText("receipt");
    driver().Tap(picture->buttonSave);
    WaitQuiet();
    const auto uploads = Calls("UploadPicture");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Value("attachmentName"), "ATT-42");
    EXPECT_EQ(navigation->TopViewController(), edit);
    // The link text is built from the file name handed back, "receipt" with ".png" added.
    EXPECT_NE(Screen().find("View receipt.png"), std::string::npos) << Screen();
    Advance(10s);  // the success banner goes

    // The page shows the uploaded picture from the cache; without it, from the back office.
    platform::File::Delete(CacheFile(uploads[0].Value("pictureId")));
    TapPage("View receipt.png");
    WaitQuiet();
    EXPECT_EQ(Calls("GetPicture").size(), 1u);
    ASSERT_NE(edit->PreviewView, nullptr);
    EXPECT_EQ(edit->PreviewImageView->Image()->AsPNG(),
              platform::Base64::Decode(uploads[0].Value("pictureData")));
    driver().Tap(edit->PreviewCloseButton);
    TapPage("Back");
    // One controller is left, the root below the form, so the page's back link popped exactly one
    // screen.
    EXPECT_EQ(navigation->ViewControllers().size(), 1u);
}

TEST_F(FormScreenTest, TheSourceSheetCancelsAndUnavailableSourcesAlert) {
    auto form = Open<hr::ZerakUIViewController>("form");
    WaitForLoads(1);
    auto& sources = test.Env().Service<platform::ImagePickerSources>();
    // Just the camera is switched off, so the sheet can still be opened and the alert comes from
    // choosing that source.
    sources.SetAvailable(platform::UIImagePickerControllerSourceType::Camera, false);
    TapPage("Take photo");
    driver().ChooseButton(hr::CameraButtonText);
    EXPECT_EQ(AlertMessages(), (std::vector<std::string>{hr::CameraUnavailableText}));
    driver().ChooseButton(hr::CancelButtonText);
    // Changing the page's variable between two taps shows that the name is asked for again on each
    // tap. The new name is stored even though the sheet is then cancelled.
    Js(form, "attachment = 'ATT-8'");
    TapPage("Take photo");
    driver().ChooseButton(hr::CancelButtonText);
    EXPECT_EQ(driver().ImagePicker(), nullptr);
    EXPECT_EQ(form->AttachmentName, "ATT-8");
    EXPECT_EQ(navigation->TopViewController(), form);
}

TEST_F(FormScreenTest, AFailedUploadStaysAndARetryPopsOnce) {
    // Uploads are refused at first and caching is off for the whole test, so the last check can
    // expect that no cache folder was ever made.
    office.Data().SetPictureUploadsAccepted(false);
    delegate->CachePictures = false;
    auto form = Open<hr::ZerakUIViewController>("form");
    WaitForLoads(1);
    // A name of three spaces is empty once trimmed, so saving asks for a name and sends nothing:
    // the later count of two uploads covers just the refused one and the retry.
    auto picture = TakePhoto("   ");
    ASSERT_NE(picture, nullptr);
    driver().Tap(picture->buttonSave);
    EXPECT_EQ(AlertMessages(), (std::vector<std::string>{hr::FileNameRequiredText}));
    driver().ChooseButton(hr::CancelButtonText);

    picture->textFileName->SetText("receipt");
    driver().Tap(picture->buttonSave);
    WaitQuiet();
    // After a refused upload the picture screen stays on top with its photo and name, so the same
    // button can be tapped again.
    EXPECT_EQ(navigation->TopViewController(), picture);
    EXPECT_FALSE(Banners().empty());
    EXPECT_EQ(Banners().back(), std::string(hr::ErrorTitle) + " | " + hr::UploadErrorText + " | error");

    office.Data().SetPictureUploadsAccepted(true);
    driver().Tap(picture->buttonSave);
    WaitQuiet();
    const auto uploads = Calls("UploadPicture");
    ASSERT_EQ(uploads.size(), 2u);
    // A retry is sent under a new picture id, and the page must receive the second one, not the id
    // of the refused upload.
    EXPECT_NE(uploads[0].Value("pictureId"), uploads[1].Value("pictureId"));
    // Two controllers are the root and the form. A second pop would leave one.
    EXPECT_EQ(navigation->ViewControllers().size(), 2u) << "popped once";
    EXPECT_EQ(Js(form, "picture[0]"), uploads[1].Value("pictureId"));
    EXPECT_FALSE(fs::exists(test.Env().DocumentsFolder() / hr::CacheFolder));
}

TEST_F(FormScreenTest, AttachmentsComeFromTheCacheOrAreDownloadedAndKept) {
    const auto picturePng =
        platform::PngCodec::Encode(testsupport::TwoColourPicture(30, 30, PictureRed, PictureBlue));
    // The back office holds the picture as Base64 text, while the cache file and the preview are
    // compared with the decoded bytes.
    office.Data().SetPicture("pic-1", platform::Base64::Encode(picturePng));
    auto form = Open<hr::ZerakUIViewController>("form");
    WaitForLoads(1);

    TapPage("View attachment");
    WaitQuiet();
    ASSERT_EQ(Calls("GetPicture").size(), 1u);
    ASSERT_NE(form->PreviewView, nullptr);
    EXPECT_EQ(form->PreviewImageView->Image()->AsPNG(), picturePng);
    EXPECT_EQ(platform::File::ReadAllBytes(CacheFile("pic-1")), picturePng);
    // The preview hides the navigation bar, and closing it must bring the bar back.
    EXPECT_TRUE(navigation->NavigationBarHidden());

    driver().Tap(form->PreviewCloseButton);
    EXPECT_TRUE(form->PreviewView->Hidden());
    EXPECT_EQ(PageOf(form)->ScrollView()->ContentInset(), platform::UIEdgeInsets(62, 0, 0, 0));
    EXPECT_FALSE(navigation->NavigationBarHidden());

    // Second time: from the cache, no call and no overlay.
    TapPage("View attachment");
    // Checked without waiting for service calls: a cached picture is shown directly within the
    // tap.
    EXPECT_EQ(Calls("GetPicture").size(), 1u);
    EXPECT_FALSE(form->PreviewView->Hidden());
    // A tap on the picture closes the preview just as the close button does.
    driver().Tap(form->PreviewImageView);
    EXPECT_TRUE(form->PreviewView->Hidden());

    // A cache file that holds no picture is downloaded again and replaced.
    platform::File::WriteAtomic(CacheFile("pic-1"), std::string("not a picture"));
    TapPage("View attachment");
    WaitQuiet();
    EXPECT_EQ(Calls("GetPicture").size(), 2u);
    EXPECT_EQ(platform::File::ReadAllBytes(CacheFile("pic-1")), picturePng);

    // Another attachment on the same screen: its own download and cache file.
    driver().Tap(form->PreviewCloseButton);
    // A different size and a single colour make these bytes differ from the first picture, so a
    // mix-up of the two cache files would show.
    const auto otherPng =
        platform::PngCodec::Encode(testsupport::TwoColourPicture(20, 20, PictureBlue, PictureBlue));
    office.Data().SetPicture("pic-2", platform::Base64::Encode(otherPng));
    // The page now names another attachment while the screen and its preview view stay the same.
    // The first cache file must be left as it was.
    Js(form, "show = 'pic-2'");
    TapPage("View attachment");
    WaitQuiet();
    EXPECT_EQ(Calls("GetPicture").size(), 3u);
    EXPECT_EQ(platform::File::ReadAllBytes(CacheFile("pic-2")), otherPng);
    EXPECT_EQ(platform::File::ReadAllBytes(CacheFile("pic-1")), picturePng);
    EXPECT_EQ(form->PreviewImageView->Image()->AsPNG(), otherPng);
}

// Two cases fail after the download: "%%%" is not Base64, and the bytes 1, 2, 3 decode but are no
// picture. The other two names contain a slash and are refused before any call, which is why their
// expected count is 0.
TEST_F(FormScreenTest, BadRepliesAndNamesShowTheAttachmentErrorAndCacheNothing) {
    const std::string error = std::string(hr::ErrorTitle) + " | " + hr::AttachmentErrorText + " | error";
    auto form = Open<hr::ZerakUIViewController>("form");
    WaitForLoads(1);
    const struct {
        const char* name;
        std::string stored;
        std::size_t calls;
    } cases[] = {
        {"bad-base64", "%%%", 1},
        {"not-picture", platform::Base64::Encode(std::vector<std::uint8_t>{1, 2, 3}), 1},
        {"../escape", platform::Base64::Encode(std::vector<std::uint8_t>{1}), 0},
        {"a/b", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        office.Data().SetPicture(c.name, c.stored);
        Js(form, std::string("show = ") + "'" + c.name + "'");
        // Recorded calls add up over the loop, so the count before the tap is subtracted to get
        // this case's own calls.
        const auto before = Calls("GetPicture").size();
        TapPage("View attachment");
        WaitQuiet();
        EXPECT_EQ(Calls("GetPicture").size() - before, c.calls);
        ASSERT_FALSE(Banners().empty());
        EXPECT_EQ(Banners().back(), error);
        EXPECT_FALSE(driver().Exists("busy"));
        // The preview view is created with the first picture that can be shown. None of the cases
        // has one, so it stays null throughout.
        EXPECT_EQ(form->PreviewView, nullptr);
        Advance(10s);  // the banner goes
    }
    // Both a missing folder and an empty one pass, since creating the folder early does no harm as
    // long as no file is left in it.
    EXPECT_TRUE(!fs::exists(test.Env().DocumentsFolder() / hr::CacheFolder) ||
                platform::File::ListFolder(test.Env().DocumentsFolder() / hr::CacheFolder).empty());
    // From a cache folder directly below the documents folder, "../escape" with ".png" added would
    // lead to this path.
    EXPECT_FALSE(fs::exists(test.Env().DocumentsFolder() / "escape.png"));
}

TEST_F(FormScreenTest, TheBridgeActsOnlyOnKnownCommandsFromTheCompanysPages) {
    auto form = Open<hr::ZerakUIViewController>("form");
    WaitForLoads(1);
    // A swallowed link must cause no page request, so the count is compared after both taps. The
    // title check adds that the form page is still the one loaded.
    const auto requests = pages.RequestCount();
    for (const char* link : {"Unknown command", "Short address"}) {
        SCOPED_TRACE(link);
        TapPage(link);
        EXPECT_EQ(navigation->TopViewController(), form);
        EXPECT_EQ(Js(form, "document.title"), "Form");
    }
    EXPECT_EQ(pages.RequestCount(), requests);

    // The same page from another site: its back command is dropped.
    testsupport::LoopbackServer foreign{8, std::chrono::seconds(1)};
    ServeForms(foreign);
    PageOf(form)->LoadRequest(
        platform::NSUrlRequest(platform::NSUrl::FromString(foreign.Url("/forms/form"))));
    WaitForLoads(2);
    TapPage("Back");
    EXPECT_EQ(navigation->TopViewController(), form);

    // Back at the company's page, the command pops the screen.
    PageOf(form)->LoadRequest(platform::NSUrlRequest(platform::NSUrl::FromString(pages.Url("/forms/form"))));
    // The form's load, the other site's and this one make three.
    WaitForLoads(3);
    TapPage("Back");
    EXPECT_NE(navigation->TopViewController(), form);
}

TEST_F(FormScreenTest, LinksToOtherPagesLoadInTheScreen) {
    auto form = Open<hr::ZerakUIViewController>("form");
    WaitForLoads(1);
    TapPage("Next page");
    WaitForLoads(2);
    EXPECT_EQ(Js(form, "document.title"), "Next");
    EXPECT_EQ(navigation->TopViewController(), form);

    // Only one pending value: no script, both cleared.
    delegate->PendingPictureId = "id-1";
    // Counting scripts before and after shows whether the appearance ran one. An id without a file
    // name is not enough for the page, yet it must be cleared so that it cannot pair up with a
    // later file name.
    const auto scripts = PageOf(form)->EvaluatedScripts().size();
    form->ViewWillAppear(false);
    EXPECT_EQ(PageOf(form)->EvaluatedScripts().size(), scripts);
    EXPECT_TRUE(delegate->PendingPictureId.empty());

    // Frames that start loads one after another leave one overlay; a finish without one is nothing.
    form->OnLoadStarted();
    // Kept in a local pointer because the screen drops its own on finish, and the check below
    // needs the view to see that it left the screen.
    const auto first = form->Overlay;
    form->OnLoadStarted();
    form->OnLoadFinished();
    form->OnLoadFinished();
    Advance(1s);
    EXPECT_EQ(first->Superview(), nullptr);
    EXPECT_FALSE(driver().Exists("busy"));
}

// Three different failures lead to the same alert: a 404 reply, a refused connection, and a path
// with a space that gives no loadable address.
TEST_F(FormScreenTest, LoadFailuresShowTheNetworkAlert) {
    const testsupport::RefusingPort refusing;
    const std::string refused = "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/";
    for (const auto& [base, path] : std::vector<std::pair<std::string, std::string>>{
             {pages.Url("/forms/"), "missing"}, {refused, "form"}, {pages.Url("/forms/"), "a form"}}) {
        SCOPED_TRACE(base + path);
        delegate->WebBaseAddress = base;
        // Opening settles the screen: a refused load may already be counted by then.
        const int loads = finished + failed;
        auto form = Open<hr::ZerakUIViewController>(path);
        // The path with a space never starts a load, so there is no load event to wait for.
        if (path != "a form") WaitForLoads(loads + 1);
        EXPECT_EQ(AlertMessages(), (std::vector<std::string>{hr::NetworkErrorText}));
        EXPECT_EQ(form->Overlay, nullptr);
        driver().ChooseButton(hr::OkButtonText);
        // Popping the failed screen gives the next round the same starting stack.
        navigation->PopViewController(false);
        driver().Settle();
    }
}

TEST_F(FormScreenTest, DetailScreensHandTheirValuesAfterEveryLoad) {
    auto edit = std::make_shared<hr::EditFormViewController>();
    edit->FormInfo.Field1 = "ATT-1";
    // A quote, a line separator and a closing script tag are the characters that could break a
    // script built around the value. The page must get them back unchanged.
    edit->FormInfo.Field2 = "He said \"hi\"\u2028</script>";
    finished = 0;
    edit->PagePath = "form";
    edit->PageTitle = "Overtime";
    edit->View();
    PageOf(edit)->LoadFinished += [this](const auto&) { ++finished; };
    navigation->PushViewController(edit, false);
    driver().Settle();
    WaitForLoads(1);
    EXPECT_EQ(edit->NavigationItem()->Title(), "Overtime");
    EXPECT_EQ(Js(edit, "loads"), "1");
    EXPECT_EQ(Js(edit, "data.Field2"), "He said \"hi\"\u2028</script>");
    Js(edit, "location.reload()");
    WaitForLoads(2);
    // The reload creates a new document whose counter starts at 0, so 1 means that the record was
    // handed over once more. A value of 2 would mean the same page got it twice.
    EXPECT_EQ(Js(edit, "loads"), "1") << "a new page, handed the record again";
    EXPECT_EQ(Js(edit, "data.Field1"), "ATT-1");

    auto phone = std::make_shared<hr::ApprovalPhoneChangeViewController>();
    phone->PagePath = "form";
    // The fields have no array of their own, so a table of pointers lets the loop fill them by
    // number. Value1 becomes v1'" and Value14 becomes v14'", with both kinds of quote in every
    // value.
    std::string* values[] = {&phone->Value1,  &phone->Value2,  &phone->Value3,  &phone->Value4,
                             &phone->Value5,  &phone->Value6,  &phone->Value7,  &phone->Value8,
                             &phone->Value9,  &phone->Value10, &phone->Value11, &phone->Value12,
                             &phone->Value13, &phone->Value14};
    for (int i = 0; i < 14; ++i) *values[i] = "v" + std::to_string(i + 1) + "'\"";
    phone->View();
    PageOf(phone)->LoadFinished += [this](const auto&) { ++finished; };
    navigation->PushViewController(phone, false);
    driver().Settle();
    // The edit screen's two loads are already in the shared counter, so the phone screen's first
    // load is the third.
    WaitForLoads(3);
    // The argument order is not the field order: Value14 is passed fifth, between Value4 and
    // Value5. The numbered values make a swapped argument visible.
    EXPECT_EQ(Js(phone, "phone.join(',')"),
              "v1'\",v2'\",v3'\",v4'\",v14'\",v5'\",v6'\",v7'\",v8'\",v9'\",v10'\",v11'\","
              "v12'\",v13'\"");
}

}  // namespace
