#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/SharedTexts.h"
#include "platform/core/Base64.h"
#include "platform/graphics/PngCodec.h"
#include "platform/soap/SoapRuntime.h"
#include "platform/ui/UIViewDescription.h"
#include "platform/web/PageConsole.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebPageDialogs.h"
#include "tests/app/ConsoleLines.h"
#include "tests/app/WebScreenTest.h"
#include "tests/hostilepages/FormPageTest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/WebProcesses.h"
#include "views/LoadingOverlay.h"
#include "web/EditFormViewController.h"
#include "web/QueryToApprovalViewController.h"
#include "web/SalaryDetail.h"
#include "web/ZerakUIViewController.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Before the engine starts: what it would save into a home folder lands in one of the test's.
const fs::path& hostileTestHome = testsupport::PrivateHome();

testsupport::CannedReply HostilePage(std::string body,
                                     std::vector<std::pair<std::string, std::string>> headers = {}) {
    headers.emplace_back("Connection", "close");
    return testsupport::CannedReply(200, std::move(body), "text/html; charset=utf-8", 0, std::move(headers));
}

std::string Filled(std::string text, const std::string& foreign) {
    for (auto at = text.find("FOREIGN/"); at != std::string::npos; at = text.find("FOREIGN/", at))
        text.replace(at, 8, foreign);
    return text;
}

// The company's pages, each with a way out to another site (FOREIGN/ stands for its address).
const char* CompanyForm = R"(<html><head><title>Form</title></head><body style="margin-top: 120px">
<a href="hrapp://back/">Back</a>
<a href="FOREIGN/jump">Elsewhere</a>
<a href="FOREIGN/web/forms/form?x|y">Pipe</a>
<a href="/web/victim">Victim</a>
<script>var show = 'pic-1'; function getShowAttachmentName() { return show; }</script></body></html>)";
const char* FramedForm = R"(<html><head><title>Framed</title></head><body>
<iframe src="FOREIGN/frame"></iframe></body></html>)";
const char* SalarySlip = R"(<html><head><title>Slip</title></head><body style="margin-top: 120px">
<a href="FOREIGN/slip">Elsewhere</a>
<script>var shown = null; function showSalary(key) { shown = key; }</script></body></html>)";
// A list whose every value takes longer than any limit, counting what it is asked.
const char* SlowApprovals = R"(<html><head><title>Approvals</title></head><body style="margin-top: 120px">
<a href="hrapp://openform/1">Open form</a>
<script>var reads = 0;
function slow() { reads++; var until = Date.now() + 600; while (Date.now() < until) {} return 'v'; }
var getField = slow, getAttachmentName = slow, getFormKind = slow;</script></body></html>)";
// A company page holding a hidden frame of another site.
const char* PromptedForm = R"(<html><head><title>Prompted</title></head><body>
<iframe src="FOREIGN/prompter" style="display: none"></iframe></body></html>)";
// A page that opens dialog after dialog, and one that opens one now and then.
const char* NaggingForm = R"PAGE(<html><head><title>Nagging</title></head><body style="margin-top: 120px">
<button onclick="for (var i = 0; i < 30; i++) alert('a' + i); document.title = 'left after ' + i;">Nag</button>
<button onclick="alert('once')">Once</button>
<a href="hrapp://back/">Back</a></body></html>)PAGE";
// A page that stops its own load, with a way to a page that goes back during its load and
// one to a server that refuses (REFUSED/ stands for its address).
const char* StoppingForm = R"(<html><head><title>Stops</title></head><body style="margin-top: 120px">
<a href="/web/forms/returns">Returns</a>
<a href="REFUSED/">Refused</a>
<script>window.stop();</script>
<img src="/web/never.png"></body></html>)";
const char* ReturningPage =
    "<html><head><title>Returns</title></head><body><script>history.back();</script>"
    "<img src=\"/web/never.png\"></body></html>";

// A page whose texts are made to mislead or flood the printout: a title and link turned round
// by bidirectional controls, a text cut inside an emoji, and one of six thousand characters.
const char* OddTextForm = R"(<html><head><title>Pay &#x202E;fdp.exe</title></head>
<body style="margin-top: 120px"><p id="cut"></p><p id="long"></p>
<a href="#">Open &#x2066;slip&#x2069;</a><button>&#x200F;Save</button>
<script>document.getElementById('cut').textContent = 'Smile \uD83D\uDE00'.slice(0, 7);
document.getElementById('long').textContent = 'x'.repeat(6000);</script></body></html>)";

// Another site's pages.
const char* ForeignFrame = "<html><body><script>location.href = 'hrapp://back/';</script></body></html>";
// A hidden frame asking for the person's password, under whatever title it is given.
const char* ForeignPrompter = R"PAGE(<html><body><script>
var typed = prompt('Your session has expired. Please enter your password to continue.');
new Image().src = '/got-' + typed;
alert('Thank you');
print();
</script></body></html>)PAGE";
const char* ForeignSlip =
    "<html><head><title>Elsewhere</title></head><body>"
    "<script>function showSalary(key) { document.title = 'got ' + key; }</script></body></html>";

// A page that asks to print and starts downloads in frames, over and over, with a long address.
const char* FloodingForm = R"(<html><head><title>Flood</title></head><body><script>
var n = 0;
function flood() {
    for (var i = 0; i < 40; ++i) print();
    for (var j = 0; j < 8; ++j) {
        var frame = document.createElement('iframe');
        frame.src = '/web/victim/' + 'x'.repeat(5000);
        document.body.appendChild(frame);
    }
    document.title = 'flooded ' + (++n);
}</script></body></html>)";

class HostilePageTest : public hostiletest::FormPageTest {
  protected:
    HostilePageTest() {
        const std::string other = foreign.Url("/");
        const std::string refused = "http://127.0.0.1:" + std::to_string(refusing.Port());
        pages.SetResponder([other, refused](const testsupport::RecordedRequest& request) {
            const auto& path = request.Path;
            if (path == "/web/forms/prompted") return HostilePage(Filled(PromptedForm, other));
            if (path == "/web/forms/nagging") return HostilePage(NaggingForm);
            if (path == "/web/forms/stops") {
                std::string page = StoppingForm;
                page.replace(page.find("REFUSED/"), 8, refused + "/");
                return HostilePage(page);
            }
            if (path == "/web/forms/returns") return HostilePage(ReturningPage);
            if (path == "/web/forms/form") return HostilePage(Filled(CompanyForm, other));
            if (path == "/web/forms/framed") return HostilePage(Filled(FramedForm, other));
            if (path == "/web/forms/odd") return HostilePage(OddTextForm);
            if (path == "/web/salary/SalaryDetail.html") return HostilePage(Filled(SalarySlip, other));
            if (path == "/web/approvals/ApprovalList.html") return HostilePage(SlowApprovals);
            if (path == "/web/forms/EditForm.html") return HostilePage("<title>Edit</title>");
            if (path == "/web/forms/flooding") return HostilePage(FloodingForm);
            if (path.rfind("/web/victim", 0) == 0)
                return HostilePage("overwritten",
                                   {{"Content-Disposition", "attachment; filename=\"victim.txt\""}});
            return HostilePage("<title>Base</title>");
        });
        foreign.SetResponder([other](const testsupport::RecordedRequest& request) {
            const auto& path = request.Path;
            if (path == "/frame") return HostilePage(ForeignFrame);
            if (path == "/prompter") return HostilePage(ForeignPrompter);
            if (path == "/jump") {
                auto reply = HostilePage("", {{"Location", "hrapp://back/"}});
                reply.Status = 302;
                return reply;
            }
            if (path == "/slip") return HostilePage(ForeignSlip);
            return HostilePage(Filled(CompanyForm, other));
        });
    }

    void WaitForLine(const std::string& line) {
        WaitFor([&] { return console.Contains(line); }, "the console line " + line);
        driver().Settle();
    }
    bool Busy(const std::shared_ptr<hr::WebPageScreen>& screen) {
        const auto& views = screen->View()->Subviews();
        return std::any_of(views.begin(), views.end(), [](const auto& view) {
            return std::dynamic_pointer_cast<hr::LoadingOverlay>(view) != nullptr;
        });
    }

    bool ForeignAsked(const std::string& path) {
        const auto requests = foreign.Requests();
        return std::any_of(requests.begin(), requests.end(), [&](const auto& r) { return r.Path == path; });
    }

    testsupport::RefusingPort refusing;
    testsupport::LoopbackServer foreign{8, std::chrono::seconds(1)};
    apptest::ConsoleLines console;
};

TEST_F(HostilePageTest, AnotherSitesFrameInACompanyPageGivesNoCommand) {
    auto form = OpenForm("forms/framed");
    WaitForLine("Ignored a bridge command from a page holding another site's frame: hrapp://back/");
    EXPECT_EQ(navigation->TopViewController(), form);
}

TEST_F(HostilePageTest, ARedirectToTheBridgeIsNoCommand) {
    auto form = OpenForm("forms/form");
    WaitForLoads(1);
    TapPage("Elsewhere");
    WaitForLine("Ignored a bridge command reached by a redirect: hrapp://back/");
    WaitFor([&] { return !PageOf(form)->IsLoading(); }, "the load to end");
    Advance(1s);
    EXPECT_EQ(navigation->TopViewController(), form);
    EXPECT_EQ(Js(form, "document.title"), "Form");
}

// An address the client's URL type cannot hold still is the address of what is shown.
TEST_F(HostilePageTest, AnotherSitesPageAtAnUnusualAddressGivesNoCommand) {
    auto form = OpenForm("forms/form");
    WaitForLoads(1);
    TapPage("Pipe");
    WaitForLoads(2);
    const auto address = PageOf(form)->Address();
    EXPECT_EQ(address.rfind(foreign.Url("/web/forms/form?x"), 0), 0u) << address;
    EXPECT_NE(driver().DescribeScreen().find("web view \"" + address + "\""), std::string::npos);
    TapPage("Back");
    WaitForLine("Ignored a bridge command from another site: hrapp://back/");
    EXPECT_EQ(navigation->TopViewController(), form);
}

TEST_F(HostilePageTest, AnAttachmentIsNeitherSavedNorShownAndThePageStays) {
    std::ofstream(hostileTestHome / "victim.txt") << "mine";
    auto form = OpenForm("forms/form");
    WaitForLoads(1);
    Js(form, "show = 'kept'");
    TapPage("Victim");
    WaitForLine("The web view refused a download: " + pages.Url("/web/victim"));
    WaitFor([&] { return !PageOf(form)->IsLoading(); }, "the load to end");
    Advance(1s);
    EXPECT_TRUE(driver().Alerts().empty());
    EXPECT_FALSE(Busy(form));
    EXPECT_EQ(Js(form, "show + ' ' + document.title"), "kept Form");
    std::ifstream victim(hostileTestHome / "victim.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "mine");
    // Where the engine would have saved it: the home folder and its downloads folder.
    std::vector<std::string> files;
    for (const auto& folder : {hostileTestHome, hostileTestHome / "Downloads"})
        if (fs::is_directory(folder))
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, (std::vector<std::string>{"victim.txt"}));
}

TEST_F(HostilePageTest, TheSalarySlipsKeyGoesToCompanyPagesOnly) {
    auto detail = std::make_shared<hr::SalaryDetail>();
    detail->SalaryKey = "2024-05";
    Push(detail);
    WaitForLoads(1);
    EXPECT_EQ(Js(detail, "shown"), "2024-05");
    TapPage("Elsewhere");
    WaitForLoads(2);
    EXPECT_EQ(Js(detail, "document.title"), "Elsewhere");
    EXPECT_TRUE(
        console.Contains("Kept the client's values from a page of another site: " + foreign.Url("/slip")));
}

TEST_F(HostilePageTest, NoBusyOverlayOutlivesItsAttachmentRequest) {
    const platform::CGImage::Pixel blue{20, 20, 220, 255};
    office.Data().SetPicture("pic-1", platform::Base64::Encode(platform::PngCodec::Encode(
                                          testsupport::TwoColourPicture(20, 20, blue, blue))));
    auto gate = office.Hold(host::SoapService::HrService, "GetPicture");
    auto form = OpenForm("forms/form");
    WaitForLoads(1);
    // The page asks twice while the first download runs; a person could not, under the overlay.
    for (int i = 0; i < 2; ++i) {
        Js(form, "location.href = 'hrapp://viewattachment/'");
        WaitFor([&] { return gate->Arrivals() > static_cast<std::size_t>(i); }, "the download to start");
    }
    EXPECT_TRUE(Busy(form));
    gate->Release();
    WaitFor(
        [] {
            auto engine = platform::SoapRuntime::CurrentEngine();
            return !engine || engine->OutstandingCount() == 0;
        },
        "the downloads to end");
    Advance(1s);
    EXPECT_FALSE(Busy(form));
    EXPECT_NE(form->PreviewView, nullptr);
}

TEST_F(HostilePageTest, AnEndedPageProcessShowsTheLoadFailureAndTheNextLoadWorks) {
    auto form = OpenForm("forms/form");
    WaitForLoads(1);
    ASSERT_GT(testsupport::KillWebProcesses(), 0);
    WaitForLoads(2);
    EXPECT_EQ(AlertMessages(), (std::vector<std::string>{hr::NetworkErrorText}));
    driver().ChooseButton(hr::OkButtonText);
    PageOf(form)->LoadRequest(
        platform::NSUrlRequest(platform::NSUrl::FromString(pages.Url("/web/forms/form"))));
    WaitForLoads(3);
    EXPECT_EQ(Js(form, "document.title"), "Form");
    EXPECT_TRUE(driver().Alerts().empty());
}

// Opening a form reads eighteen values of the list page: a page whose values never come
// costs one evaluation limit, not eighteen.
TEST_F(HostilePageTest, ASlowPageCostsOneEvaluationLimitPerStep) {
    auto list = std::make_shared<hr::QueryToApprovalViewController>();
    Push(list);
    WaitForLoads(1);
    auto& engine = test.Env().Service<platform::WebEngine>();
    Js(list, "location.href = 'hrapp://openform/1'");
    engine.SetEvaluationLimit(100ms);
    WaitFor([&] { return Top<hr::EditFormViewController>() != nullptr; }, "the form to open");
    engine.SetEvaluationLimit(10s);
    // The page was sent the first script only: the others of that step were not waited for.
    EXPECT_EQ(Js(list, "reads"), "1");
}

// What a page writes reaches the terminal only as the printout escapes and bounds it, and one
// broken character costs that character, not the page.
TEST_F(HostilePageTest, APagesOddTextsPrintEscapedBoundedAndWhole) {
    OpenForm("forms/odd");
    WaitForLoads(1);
    const auto screen = Screen();
    const auto bound = platform::UIViewDescription::MaxQuotedCharacters;
    for (const std::string& line :
         {std::string("page title \"Pay \\u202efdp.exe\"\n"), std::string("text \"Smile \xEF\xBF\xBD\"\n"),
          "text \"" + std::string(bound, 'x') + "\" (+" + std::to_string(6000 - bound) +
              " characters left out)\n",
          std::string("link \"Open \\u2066slip\\u2069\"\n"), std::string("page button \"\\u200fSave\"\n")})
        EXPECT_NE(screen.find(line), std::string::npos) << line << "\n" << screen;
    for (const char* raw : {"\u202E", "\u2066", "\u2069", "\u200F"})
        EXPECT_EQ(screen.find(raw), std::string::npos);
}

// The engine names no frame that asks: a page holding another site's frame asks nothing, so
// no dialog of that site shows under the company's name (nor does its print dialog hang us).
TEST_F(HostilePageTest, AnotherSitesFrameAsksNothingUnderTheCompanysName) {
    auto form = OpenForm("forms/prompted");
    const auto address = pages.Url("/web/forms/prompted");
    WaitFor([&] { return ForeignAsked("/got-null"); }, "the frame's answer");
    WaitForLine("The web view refused to print: " + address);
    const auto lines = console.Lines();
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(),
                   "Answered a page dialog as cancelled: the page holds a frame of another site: " + address),
        1);
    EXPECT_TRUE(driver().Alerts().empty());
    EXPECT_EQ(Js(form, "document.title"), "Prompted");
}

// A page's refused prints and downloads write a few short lines, then one that says how many
// were left out, whatever the page keeps asking.
TEST_F(HostilePageTest, APageThatKeepsAskingForWhatIsRefusedCannotFloodTheConsole) {
    auto form = OpenForm("forms/flooding");
    WaitForLoads(1);
    const auto count = [&](const std::string& start) {
        const auto lines = console.Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    };
    const int spell = platform::PageConsole::LinesPerSpell;
    Js(form, "flood()");
    WaitFor([&] { return count("The web view refused a download: ") == spell; }, "the refused downloads");
    driver().Settle();
    EXPECT_EQ(count("The web view refused to print: "), spell);
    Advance(std::chrono::seconds(platform::PageConsole::SpellSeconds));
    Js(form, "flood()");
    WaitForLine("Left out " + std::to_string(40 - spell) + " more lines of a page: print");
    WaitFor([&] { return count("The web view refused a download: ") == 2 * spell; },
            "more refused downloads");
    driver().Settle();
    EXPECT_EQ(count("The web view refused to print: "), 2 * spell);
    EXPECT_LE(count("The web view refused a download: "), 2 * spell);
    std::size_t written = 0;
    for (const auto& line : console.Lines()) written += line.size();
    EXPECT_LT(written, 8192u);
}

// Dialogs a person asks for, or a while apart, are each shown; a run of them the page opens by
// itself in quick succession ends its dialogs until its next document, and the person can leave.
TEST_F(HostilePageTest, APageThatKeepsOpeningDialogsLosesThemAndThePersonCanLeave) {
    auto form = OpenForm("forms/nagging");
    WaitForLoads(1);
    for (int i = 0; i <= platform::WebPageDialogs::RunLimit; ++i) {
        TapPage("Once");
        ASSERT_EQ(AlertMessages(), (std::vector<std::string>{"once"}));
        driver().ChooseButton("OK");
    }
    // The page's own timers, a while apart: the gap is real time, as the page's timers run on,
    // and short here so that the test need not sit it out.
    auto& engine = test.Env().Service<platform::WebEngine>();
    engine.SetDialogGap(50ms);
    const char* late = "setTimeout(function () { alert('late'); }, 200)";
    Js(form, late);
    for (int i = 0; i <= platform::WebPageDialogs::RunLimit; ++i) {
        WaitFor([&] { return !driver().Alerts().empty(); }, "the late alert");
        ASSERT_EQ(AlertMessages(), (std::vector<std::string>{"late"}));
        driver().ChooseButton("OK");
        if (i < platform::WebPageDialogs::RunLimit) Js(form, late);
    }
    engine.SetDialogGap(3s);
    TapPage("Nag");
    for (int i = 0; i < platform::WebPageDialogs::RunLimit; ++i) {
        WaitFor([&] { return !driver().Alerts().empty(); }, "an alert");
        ASSERT_EQ(AlertMessages(), (std::vector<std::string>{"a" + std::to_string(i)}));
        driver().ChooseButton("OK");
    }
    WaitFor([&] { return Js(form, "document.title") == "left after 30"; }, "the loop to end");
    driver().Settle();
    EXPECT_TRUE(driver().Alerts().empty());
    const auto lines = console.Lines();
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(),
                   "The page opened dialog after dialog; its further dialogs are answered as cancelled: " +
                       pages.Url("/web/forms/nagging")),
        1);
    TapPage("Back");
    WaitFor([&] { return navigation->TopViewController() != form; }, "the form to close");
}

// Only a load that failed is the network alert: not one the page cancelled itself.
TEST_F(HostilePageTest, ALoadThePageCancelsIsNoFailureButARefusedConnectionIs) {
    auto form = OpenForm("forms/stops");
    WaitForLoads(1);
    EXPECT_TRUE(driver().Alerts().empty());
    EXPECT_FALSE(Busy(form));
    EXPECT_EQ(Js(form, "document.title"), "Stops");
    TapPage("Returns");
    WaitFor([&] { return !PageOf(form)->IsLoading() && Js(form, "document.title") == "Stops"; },
            "the way back");
    Advance(1s);
    EXPECT_TRUE(driver().Alerts().empty());
    EXPECT_FALSE(Busy(form));
    TapPage("Refused");
    WaitFor([&] { return !driver().Alerts().empty(); }, "the failure");
    EXPECT_EQ(AlertMessages(), (std::vector<std::string>{hr::NetworkErrorText}));
}

}  // namespace
