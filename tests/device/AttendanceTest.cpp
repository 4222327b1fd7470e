/*
 * Drives a punch from sign-in to the outcome banner through the UI driver, with a simulated camera
 * and position source and a loopback back office that records the requests it receives. The
 * fixture teaches the office one code to accept and one to refuse; OpenPunchScreen reaches the
 * screen, ShowCode puts a code before the open camera, and the tests compare Punches, Banners and
 * Card. Replies come back asynchronously, so the tests wait for a visible outcome before checking
 * it. A usable position must be set before the scan button is tapped, or the camera does not open.
 */
#include <chrono>
#include <limits>

#include "app/AppDelegate.h"
#include "app/HomeTabController.h"
#include "app/SharedTexts.h"
#include "device/AttendanceViewController.h"
#include "device/DeviceTexts.h"
#include "platform/core/Base64.h"
#include "platform/core/Locale.h"
#include "platform/sensors/BarcodeScanner.h"
#include "platform/sensors/CaptureHardware.h"
#include "platform/sensors/FrameSource.h"
#include "platform/sensors/PositionSource.h"
#include "platform/sensors/ScannerViewController.h"
#include "platform/ui/UINavigationController.h"
#include "service/HrServiceClient.h"
#include "tests/app/ClientTest.h"
#include "tests/app/ConsoleLines.h"
#include "tests/support/QrFrame.h"
#include "views/CustomOverlayView.h"
#include "views/ShowPunchInfoView.h"
#include "views/ViewTexts.h"

namespace apptest {
namespace {

using namespace std::chrono_literals;
using platform::Base64;

// Only the first and third fields are sent: this code goes out as "HQ" and "7F3A", the pair the
// fixture registers with SUCCESS. The middle field is dropped.
constexpr const char* Accepted = "HQ|Main entrance|7F3A";
constexpr const char* Refused = "HQ|Main entrance|0000";
constexpr const char* RefusedReply = "This bar code has expired.";

// The punch road through the UI: signed in, Punch from the home menu, the scan button, a QR
// code in front of the camera, and the loopback back office's answer.
class AttendanceTest : public ClientTest {
  protected:
    // The office's data must be complete before OpenPunchScreen calls Launch. The two replies are
    // keyed by the first and third fields of the codes above, and the function text "Punch" is
    // what the helpers later tap on the home menu.
    AttendanceTest() {
        office.Data().SetPunchReply("HQ", "7F3A", "SUCCESS");
        office.Data().SetPunchReply("HQ", "0000", RefusedReply);
        auto user = User("erin", "erin123");
        user.functions = {{"F0002", "Punch"}};
        office.Data().AddUser(user);
        StoreConfiguration();
    }

    // Signs in and opens the punch screen from the home menu.
    std::shared_ptr<hr::AttendanceViewController> OpenPunchScreen() {
        Launch();
        driver().Type("txtUserName", "erin");
        driver().Type("txtPassword", "erin123");
        driver().Tap("Sign in");
        // Sign-in goes through the office, so its end has to be waited for; opening the punch
        // screen afterwards needs no more than a settled loop.
        WaitFor([&] { return TopScreenName() == "Zerakmoor_HomeTabController"; }, "the home tabs");
        driver().Tap("Punch");
        driver().Settle();
        auto tabs = std::dynamic_pointer_cast<hr::HomeTabController>(TopScreen());
        auto screen = std::dynamic_pointer_cast<hr::AttendanceViewController>(
            tabs->HomeNavigation->TopViewController());
        EXPECT_TRUE(screen);
        return screen;
    }

    // Looks for the scanner's name in the text description of the screen, so it is true only while
    // the scanner is part of what is shown.
    bool CameraOpen() { return Screen().find("[ScannerViewController]") != std::string::npos; }

    // Expects the camera to be open already. The text is encoded as base-64 first, because the
    // screen refuses a plain one, and drawn slightly tilted with a fixed seed so that each run
    // sees the same picture. The assertion ends only this helper, not the calling test.
    void ShowCode(const std::string& text) {
        ASSERT_TRUE(platform::FrameSource::Current().Show(
            {testsupport::RenderQrFrame(Base64::Encode(text), {.degrees = 3, .seed = 5}), "punch code"}));
        driver().Settle();
    }

    // Gives one inner list per SubmitPunch request the office has received, holding the parameter
    // values in the order sent, without their names. The list grows over the whole test, so
    // callers compare its size with a running count.
    std::vector<std::vector<std::string>> Punches() {
        std::vector<std::vector<std::string>> punches;
        for (const auto& request : office.Requests(host::SoapService::HrService, "SubmitPunch")) {
            std::vector<std::string> values;
            for (const auto& parameter : request.parameters) values.push_back(parameter.value);
            punches.push_back(values);
        }
        return punches;
    }

    // A card counts as absent when it is hidden, detached from its parent or fully transparent, as
    // a card that has faded out may still exist as an object. For a visible card, the failure
    // image alone tells the two kinds apart.
    std::string Card(const hr::AttendanceViewController& screen) {
        const auto& card = *screen.PunchCard;
        if (card.Hidden() || card.Superview() == nullptr || card.Alpha() == 0) return "none";
        return card.FailureImageView->Hidden() ? "success" : "failure";
    }

    platform::PositionSource& position() { return platform::PositionSource::Current(); }
};

// No position is set here, so the tap must end in the error before the camera opens and before a
// request goes out. A banner is compared as title, text and kind joined by " | ".
TEST_F(AttendanceTest, NoFixShowsTheBannerAndTheFailureCardWithoutOpeningTheCamera) {
    auto screen = OpenPunchScreen();
    driver().Tap("btnScanBarCode");
    EXPECT_EQ(Banners(), std::vector<std::string>{std::string("Error | ") + hr::NoLocationText + " | error"});
    EXPECT_EQ(Card(*screen), "failure");
    EXPECT_FALSE(CameraOpen());
    EXPECT_TRUE(Punches().empty());
}

// A position that is no finite number would go out as "nan" or "inf": it is no fix.
TEST_F(AttendanceTest, APositionThatIsNoNumberIsNoFix) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        // Either coordinate alone is enough to spoil the fix. The last pair is finite as given,
        // but 1e308 squared is far beyond the largest double, about 1.8e308, so arithmetic on it
        // can still end in infinity; it must be refused as well.
        double latitude, longitude;
    } cases[] = {{nan, 116.4074}, {39.9042, nan}, {inf, 116.4074}, {39.9042, -inf}, {1e308, 1e308}};
    auto screen = OpenPunchScreen();
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.latitude) + " " + std::to_string(c.longitude));
        position().SetFix(c.latitude, c.longitude);
        driver().Settle();
        // The first scan from the screen's button, the others from the failure card's.
        driver().Tap(first ? "btnScanBarCode" : hr::RetryButtonTitle);
        first = false;
        // Comparing the whole list also proves that each attempt leaves one banner and that those
        // of earlier rounds do not pile up.
        EXPECT_EQ(Banners(),
                  std::vector<std::string>{std::string("Error | ") + hr::NoLocationText + " | error"});
        EXPECT_EQ(Card(*screen), "failure");
        EXPECT_FALSE(CameraOpen());
    }
    EXPECT_TRUE(Punches().empty());
}

TEST_F(AttendanceTest, AcceptedCodeSendsTheFiveArgumentsAndShowsTheSuccessCard) {
    // Machine data: the coordinates keep their '.' in a comma locale.
    platform::Locale::SetCurrent(platform::Locale::CommaDecimal());
    // The fix is in WGS-84, but what goes out is BD-09: 39.9042, 116.4074 becomes 39.905603,
    // 116.413642 in GCJ-02 and then 39.911865, 116.420046.
    position().SetFix(39.9042, 116.4074);
    auto screen = OpenPunchScreen();
    driver().Tap("btnScanBarCode");
    ASSERT_TRUE(CameraOpen());
    // A fix arriving during the scan does not change the position sent.
    position().SetFix(31.2304, 121.4737);
    // The camera closes as soon as the code is read, before the office's answer is waited for.
    ShowCode(Accepted);
    EXPECT_FALSE(CameraOpen());
    WaitFor([&] { return !Banners().empty(); }, "the outcome");

    // The order of the values matters: longitude goes before latitude, the reverse of SetFix. With
    // the comma locale leaking in, the fourth value would read "116,420046".
    EXPECT_EQ(Punches(),
              (std::vector<std::vector<std::string>>{{"K-erin", "HQ", "7F3A", "116.420046", "39.911865"}}));
    EXPECT_EQ(Banners(),
              std::vector<std::string>{std::string("Success | ") + hr::PunchSucceededText + " | success"});
    EXPECT_EQ(Card(*screen), "success");
    EXPECT_FALSE(screen->btnScanBarCode->Enabled());
    // Long enough for the success card to go away. The scan button stays disabled even then, so
    // the same screen offers no second punch after a success.
    Advance(6500ms);
    EXPECT_EQ(Card(*screen), "none");
    EXPECT_FALSE(Busy());
    EXPECT_FALSE(screen->btnScanBarCode->Enabled());
}

TEST_F(AttendanceTest, RefusedCodeShowsTheServersTextAndTheRetryCardOnceEachTime) {
    position().SetFix(39.9042, 116.4074);
    auto screen = OpenPunchScreen();
    for (int round = 0; round < 2; ++round) {
        // The first scan from the screen's button, the second from the card's.
        driver().Tap(round == 0 ? "btnScanBarCode" : hr::RetryButtonTitle);
        ASSERT_TRUE(CameraOpen()) << round;
        ShowCode(Refused);
        // The office records a request before the app has handled the reply, so the count alone
        // would be reached too early; the busy state must have ended too.
        WaitFor([&] { return Punches().size() == static_cast<std::size_t>(round + 1) && !Busy(); },
                "the refusal");
        WaitFor([&] { return !Banners().empty(); }, "the banner");
        EXPECT_EQ(Banners(), std::vector<std::string>{std::string("Error | ") + RefusedReply + " | error"});
        EXPECT_EQ(Card(*screen), "failure");
        // Unlike after a success, the button stays usable, so a refused person can scan again from
        // the button or from the card.
        EXPECT_TRUE(screen->btnScanBarCode->Enabled());
    }
    // One handler on the client, however many punches.
    EXPECT_EQ(screen->Client->SubmitPunchCompleted.SubscriberCount(), 1u);
}

TEST_F(AttendanceTest, AnOutcomeArrivingAfterThePersonLeftTheScreenIsStillShownWindowWide) {
    position().SetFix(39.9042, 116.4074);
    struct Case {
        const char* code;
        host::SoapHook reply;
        // An empty reply hook leaves the answer to the office's own data, so the first two cases
        // get the registered replies; the third replaces it with a fault.
        std::string banner;
    };
    const Case cases[] = {
        {Accepted, {}, std::string("Success | ") + hr::PunchSucceededText + " | success"},
        {Refused, {}, std::string("Error | ") + RefusedReply + " | error"},
        {Accepted, [](const host::SoapRequest&) { return host::SoapReply::Fault("down"); },
         std::string("Error | ") + hr::PunchFailedText + " | error"},
    };
    // The returned pointer is dropped on purpose: a strong reference held here would keep the
    // screen alive and the expiry check below could not succeed.
    OpenPunchScreen();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The previous round ended on the home menu, so the punch screen has to be opened anew.
        // The old banner must be gone first, or the wait for an outcome would end on it.
        if (i > 0) {
            Advance(6s);  // the last banner has gone
            driver().Tap("Punch");
            driver().Settle();
        }
        // Holds the reply back until Release, which gives the test time to leave the screen while
        // the request is under way.
        auto gate = office.Hold(host::SoapService::HrService, "SubmitPunch", cases[i].reply);
        driver().Tap("btnScanBarCode");
        ASSERT_TRUE(CameraOpen()) << i;
        ShowCode(cases[i].code);
        ASSERT_TRUE(gate->WaitForArrivals(1, 10s)) << i;
        EXPECT_TRUE(Busy()) << i;
        // The busy overlay covers the screen, not the navigation bar: Back still works.
        const std::weak_ptr<hr::AttendanceViewController> left =
            std::dynamic_pointer_cast<hr::AttendanceViewController>(
                std::dynamic_pointer_cast<hr::HomeTabController>(TopScreen())
                    ->HomeNavigation->TopViewController());
        // Shows that the screen was really found; a null pointer would also count as expired and
        // make the check after GoBack pass without proving anything.
        ASSERT_FALSE(left.expired()) << i;
        driver().GoBack();
        // Back must destroy the screen although its request is still open: the pending call may
        // not keep it alive, yet the banner has to appear after the release.
        EXPECT_TRUE(left.expired()) << i;
        gate->Release();
        WaitFor([&] { return !Banners().empty(); }, "the outcome");
        EXPECT_EQ(Banners(), std::vector<std::string>{cases[i].banner}) << i;
        EXPECT_EQ(Punches().size(), i + 1);
    }
}

// Cancelling is no failure: no banner, no card and no request, and the button is ready for the
// next scan.
TEST_F(AttendanceTest, CancelShowsNothingAndTheTorchToggles) {
    position().SetFix(39.9042, 116.4074);
    auto screen = OpenPunchScreen();
    driver().Tap("btnScanBarCode");
    ASSERT_TRUE(CameraOpen());
    driver().Tap(hr::TorchButtonTitle);
    EXPECT_TRUE(screen->Scanner->IsTorchOn());
    driver().Tap(hr::TorchButtonTitle);
    EXPECT_FALSE(screen->Scanner->IsTorchOn());
    driver().Tap(hr::CancelButtonText);
    EXPECT_FALSE(CameraOpen());
    EXPECT_TRUE(Banners().empty());
    EXPECT_EQ(Card(*screen), "none");
    EXPECT_TRUE(Punches().empty());
    EXPECT_TRUE(screen->btnScanBarCode->Enabled());
}

TEST_F(AttendanceTest, UnreadableScansFailedScansAndOddRepliesEndWithABanner) {
    position().SetFix(39.9042, 116.4074);
    auto screen = OpenPunchScreen();
    const std::string punchFailed = std::string("Error | ") + hr::PunchFailedText + " | error";

    // The text itself, not base-64: nothing is sent.
    driver().Tap("btnScanBarCode");
    // Bypasses ShowCode to leave out the encoding. The '|' characters are outside the base-64
    // alphabet, so decoding fails and the punch count below still starts from zero.
    ASSERT_TRUE(platform::FrameSource::Current().Show({testsupport::RenderQrFrame(Accepted), "plain"}));
    driver().Settle();
    EXPECT_EQ(Banners(),
              std::vector<std::string>{std::string("Error | ") + hr::InvalidScanText + " | error"});

    // A reply that is no JSON string.
    office.SetHook(host::SoapService::HrService, "SubmitPunch",
                   [](const host::SoapRequest&) { return host::SoapReply::Text("42"); });
    driver().Tap("btnScanBarCode");
    ShowCode(Accepted);
    // Both conditions are needed: the invalid-scan banner may still be up, and the request is
    // counted before its failure is shown.
    WaitFor([&] { return Punches().size() == 1u && Banners() == std::vector<std::string>{punchFailed}; },
            "the failure banner");
    Advance(1s);
    EXPECT_FALSE(Busy());
    // The retry card belongs to a refusal by the server or a missing fix; a reply that cannot be
    // read brings the banner alone.
    EXPECT_EQ(Card(*screen), "none");

    // A request error.
    office.SetHook(host::SoapService::HrService, "SubmitPunch",
                   [](const host::SoapRequest&) { return host::SoapReply::Fault("down"); });
    // The next failure has the same text as the last one, so the old banner must be gone before
    // the wait or it would be taken for the new one.
    Advance(4s);
    driver().Tap("btnScanBarCode");
    ShowCode(Accepted);
    WaitFor([&] { return Punches().size() == 2u && Banners() == std::vector<std::string>{punchFailed}; },
            "the failure banner");
    Advance(1s);
    EXPECT_FALSE(Busy());

    // The scanner itself fails: no camera.
    Advance(4s);
    platform::CaptureHardware::Current().SetCameraPresent(false);
    driver().Tap("btnScanBarCode");
    EXPECT_EQ(Banners(), std::vector<std::string>{punchFailed});
    EXPECT_FALSE(CameraOpen());
    // Still the two earlier requests: a scanner that cannot start sends nothing.
    EXPECT_EQ(Punches().size(), 2u);
    // The overlay made for that scan never showed: its scan line does not run on.
    const auto overlay = std::dynamic_pointer_cast<hr::CustomOverlayView>(screen->Scanner->CustomOverlay);
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->TimerRunning());
}

// A punch reply that holds no text (nil, or JSON null) is refused like an unreadable one: the
// failure banner, and a console line that says why.
TEST_F(AttendanceTest, APunchReplyWithoutTextIsRefusedWithAConsoleLine) {
    position().SetFix(39.9042, 116.4074);
    OpenPunchScreen();
    const std::string punchFailed = std::string("Error | ") + hr::PunchFailedText + " | error";
    for (const auto& reply : {host::SoapReply::Nil(), host::SoapReply::Text("null")}) {
        // The reply is captured by value because the hook stays installed after the loop's
        // temporary list has ended.
        office.SetHook(host::SoapService::HrService, "SubmitPunch",
                       [reply](const host::SoapRequest&) { return reply; });
        // Made anew for each reply, so a line written for the first cannot satisfy the check for
        // the second.
        ConsoleLines console;
        const auto before = Punches().size();
        Advance(6s);  // the last banner has gone
        driver().Tap("btnScanBarCode");
        ShowCode(Accepted);
        WaitFor(
            [&] {
                return Punches().size() == before + 1 && Banners() == std::vector<std::string>{punchFailed};
            },
            "the failure banner");
        EXPECT_TRUE(console.Contains("A service reply was refused: the punch reply holds no text"))
            << testing::PrintToString(console.Lines());
    }
}

}  // namespace
}  // namespace apptest
