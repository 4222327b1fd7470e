/*
 * Runs the whole client against scripts and checks what a user would see: the printed screens, the
 * exit code, standard error and the back office's log. Run writes a script, starts the program and
 * has Steps cut its output into one screen per echoed command; After then finds a screen by its
 * command. These steps belong to the latest Run, so a test must read them before it starts
 * another. Runs of one test share a data folder, which makes a second run a restart unless the
 * folder is removed or --fresh is given.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "app/AppTexts.h"
#include "app/SharedTexts.h"
#include "device/DeviceTexts.h"
#include "host/backoffice/BackOffice.h"
#include "host/backoffice/DemoAccounts.h"
#include "host/backoffice/DemoData.h"
#include "platform/web/XvfbDisplay.h"
#include "tests/host/program/ProgramRun.h"
#include "tests/support/TestEnvironment.h"
#include "views/ViewTexts.h"

using programtest::ProgramRun;

namespace {

// Adds the quotes and escapes nothing, so it suits texts that hold no quote or backslash
// themselves; the printout escapes those.
std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// One command of a run and the screen printed after it ("" for the first screen).
struct Step {
    // Kept as the program echoes it, which can differ from the script: a typed password comes back
    // as type "txtPassword" and bullets.
    std::string command;
    std::string screen;
};

// The list starts with one step without a command, so output before the first echo has a place to
// go. "A\n> back\nB\n" becomes {"", "A\n"} and {"back", "B\n"}.
std::vector<Step> Steps(const std::string& out) {
    std::vector<Step> steps(1);
    std::size_t start = 0;
    while (start < out.size()) {
        auto end = out.find('\n', start);
        // A last line without a newline ends at the end of the text. With npos kept, end + 1 would
        // wrap to 0 and the loop would start over for ever.
        if (end == std::string::npos) end = out.size();
        const auto line = out.substr(start, end - start);
        // rfind from position 0 can match at the start alone, so it is a prefix test; a "> " later
        // in the line does not open a step.
        if (line.rfind("> ", 0) == 0) {
            steps.push_back({line.substr(2), ""});
        } else {
            steps.back().screen += line + "\n";
        }
        start = end + 1;
    }
    return steps;
}

// Runs `hrclient --demo --script` over a data folder of its own, as a newcomer would.
class DemoScenarioTest : public testing::Test {
  protected:
    // Port 0 lets the system choose one. The environment entries are "NAME=value" strings, and the
    // extra arguments follow the standard ones.
    ProgramRun Run(const std::string& script, int port = 0, const std::vector<std::string>& more = {},
                   const std::vector<std::string>& environment = {}) {
        // The counter gives each script a name of its own, which a test can rebuild from runs to
        // check an error message that names the file.
        const auto file = folder.Path() / ("script" + std::to_string(++runs) + ".txt");
        // The temporary stream is closed at the end of this statement, so the script is fully
        // written before the program reads it.
        std::ofstream(file) << script;
        std::vector<std::string> args{
            "--demo",   "--port",     std::to_string(port), "--data", (folder.Path() / "data").string(),
            "--script", file.string()};
        args.insert(args.end(), more.begin(), more.end());
        auto run = ProgramRun::Start(args, "", std::chrono::seconds(120), environment);
        // Done whatever the exit code, so the screens of a run that stopped early can be read too.
        steps = Steps(run.out);
        return run;
    }
    // The screen after the n-th command that starts with `command` (0: the first screen).
    std::string After(const std::string& command, int occurrence = 1) const {
        // The count goes down on matching steps alone, because && skips the decrement for the
        // others. The match is by prefix: "wait" finds "wait 7", and a longer command with the
        // same beginning counts as an occurrence.
        for (const auto& step : steps)
            if (step.command.rfind(command, 0) == 0 && --occurrence == 0) return step.screen;
        // Without this failure a mistyped command would give an empty screen, and a check that
        // something is not shown would pass on it.
        ADD_FAILURE() << "no step \"" << command << "\"";
        return {};
    }
    static bool Shows(const std::string& screen, const std::string& part) {
        return screen.find(part) != std::string::npos;
    }
    // The port the demo back office took, from its first line on standard error.
    static int DemoPort(const ProgramRun& run) {
        std::smatch match;
        // Without a match the result is -1, so callers assert a port above 0 before they pass it
        // to a second run.
        if (!std::regex_search(run.err, match,
                               std::regex("demo back office at http://127\\.0\\.0\\.1:(\\d+)")))
            return -1;
        return std::stoi(match[1]);
    }
    // Ends with a newline, as SetUp does, so that script pieces can simply be joined. The outcome
    // of the sign-in is the screen after "tap btnLogin".
    std::string SignIn(std::string_view user, std::string_view password) const {
        return "type txtUserName " + std::string(user) + "\ntype txtPassword " + std::string(password) +
               "\ntap btnLogin\n";
    }
    // Works on the set-up screen alone, so a script for a data folder that already stores a
    // service must leave it out or run with --fresh.
    std::string SetUp() const {
        return "type txtService " + std::string(host::DemoServiceCode) + "\ntap Submit\n";
    }

    // The data goes into a subfolder, so a test can remove it and still keep the scripts beside
    // it.
    testsupport::TempFolder folder;
    int runs = 0;
    std::vector<Step> steps;
};

}  // namespace

TEST_F(DemoScenarioTest, FirstStartGoesThroughSetUpAndSignInToTheHomeMenu) {
    const auto run = Run(SetUp() + SignIn(host::DemoSignInUser, host::DemoSignInPassword) + "tab 1\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const auto first = steps.at(0).screen;
    // Compared at position 0: an alert printed ahead of the screen would fail this check, where a
    // search through the text would not notice it.
    EXPECT_EQ(first.rfind("screen " + Quoted(hr::ServiceSetUpTitle) + " [ServiceSetUpController]\n", 0), 0u)
        << first;
    EXPECT_TRUE(Shows(After("type txtService"), "text field #txtService \"DEMO\"")) << run.out;
    const auto signIn = After("tap Submit");
    EXPECT_EQ(signIn.rfind("screen [LoginViewController]\n", 0), 0u) << signIn;
    EXPECT_TRUE(Shows(signIn, "button #btnLogin " + Quoted(hr::LoginButtonTitle))) << signIn;
    // The password never shows, not even in the echo of the command that typed it.
    EXPECT_FALSE(Shows(run.out, std::string(host::DemoSignInPassword))) << run.out;
    // Eight bullets, as many as the password alice123 has characters. The echo also puts the
    // field's name in quotes, which is why the next lookup spells it that way.
    EXPECT_TRUE(Shows(run.out, "> type \"txtPassword\" \u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\n"))
        << run.out;
    EXPECT_TRUE(Shows(After("type \"txtPassword\""), "(secure, editing)")) << run.out;

    // The home tabs, with a menu button for every function the back office grants.
    const auto home = After("tap btnLogin");
    // The two leading blanks matter: the home screen is printed inside another screen, not as the
    // outermost one.
    EXPECT_TRUE(Shows(home, "  screen [HomeViewController]\n")) << home;
    EXPECT_TRUE(Shows(home, "label #lblUserName \"Alice Archer\"")) << home;
    // The titles come from the same data that fills the demo, so a function added there is checked
    // here without a change.
    for (const auto& function : host::DemoData::Functions())
        EXPECT_TRUE(Shows(home, "button " + Quoted(function.title))) << function.title << "\n" << home;
    EXPECT_TRUE(Shows(home, "tab \"Home\" index 0 (selected)")) << home;
    EXPECT_FALSE(Shows(home, "banner")) << home;
    EXPECT_TRUE(Shows(After("tab 1"), "tab \"Settings\" index 1 (selected)")) << run.out;
}

// Both users sign in within one run, so the second "tap btnLogin" and the second "button OK"
// belong to the user who must enter a text.
TEST_F(DemoScenarioTest, DeviceBindingWithAndWithoutACode) {
    const auto run = Run(SetUp() + SignIn(host::DemoBindingUser, host::DemoBindingPassword) + "button OK\n" +
                         "wait 4\n" + SignIn(host::DemoBindingInputUser, host::DemoBindingInputPassword) +
                         "type \"Carol's phone\"\nbutton OK\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const auto confirm = After("tap btnLogin", 1);
    EXPECT_EQ(confirm.rfind("alert message " + Quoted(hr::BindingConfirmMessage) + "\n", 0), 0u) << confirm;
    // Looks at the part before "screen " alone, which is the alert. The sign-in screen printed
    // below it has text fields of its own.
    EXPECT_FALSE(Shows(confirm.substr(0, confirm.find("screen ")), "text field")) << confirm;
    const auto bound = After("button OK", 1);
    EXPECT_TRUE(Shows(bound, "banner " + Quoted(hr::BindingSucceededText))) << bound;
    EXPECT_FALSE(Shows(bound, "alert")) << bound;

    const auto ask = After("tap btnLogin", 2);
    EXPECT_EQ(ask.rfind("alert message " + Quoted(hr::BindingInputMessage) + "\n", 0), 0u) << ask;
    EXPECT_TRUE(Shows(After("type \"Carol"), "  text field \"Carol's phone\"")) << run.out;
    EXPECT_TRUE(Shows(After("button OK", 2), "banner " + Quoted(hr::BindingSucceededText))) << run.out;

    // What the client sent is in the back office's log, the password masked.
    std::ifstream logFile(folder.Path() / "data" / "backoffice.log");
    // The extra parentheses around the first iterator are needed; without them the line would
    // declare a function instead of a string.
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(Shows(log, "ApplyDeviceBinding userKey=\"U1002\"")) << log;
    // The text typed into the alert must arrive unchanged, apostrophe and blank included.
    EXPECT_TRUE(Shows(log, "bindingText=\"Carol's phone\"")) << log;
    EXPECT_FALSE(Shows(log, std::string(host::DemoBindingPassword))) << log;
}

TEST_F(DemoScenarioTest, PunchWithTheShippedCodes) {
    const std::string codes = HR_DEMO_CODES;
    const auto accepted = codes + "/PunchAccepted.png", refused = codes + "/PunchRefused.png";
    // The refused code comes first and the retry button leads to the second scan, so scan 1 is the
    // refusal and scan 2 the success.
    const auto run = Run(SetUp() + SignIn(host::DemoSignInUser, host::DemoSignInPassword) +
                         "tap Punch\ntap btnScanBarCode\nscan " + refused + "\ntap \"" +
                         hr::RetryButtonTitle + "\"\nscan " + accepted + "\nwait 7\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Shows(After("tap Punch"), "screen \"Attendance\" [AttendanceViewController]")) << run.out;
    EXPECT_TRUE(Shows(After("tap btnScanBarCode"), "camera preview")) << run.out;
    const auto refusal = After("scan", 1);
    EXPECT_TRUE(Shows(refusal, "banner " + Quoted(host::DemoRefusedPunchReply))) << refusal;
    EXPECT_TRUE(Shows(refusal, "punch result card \"failure\"")) << refusal;
    const auto success = After("scan", 2);
    EXPECT_TRUE(Shows(success, "banner " + Quoted(hr::PunchSucceededText))) << success;
    EXPECT_TRUE(Shows(success, "punch result card \"success\"")) << success;
    // Seven seconds after the success the result card must be gone again, and the screen must show
    // something as disabled.
    EXPECT_TRUE(Shows(After("wait 7"), "(disabled)")) << run.out;
    EXPECT_FALSE(Shows(After("wait 7"), "punch result card")) << run.out;

    // The office near which the demo device stands, in BD-09, six places.
    std::ifstream logFile(folder.Path() / "data" / "backoffice.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    // Both scans reach the server: the accepted picture carries code2 7F3A and the refused one
    // 0000. The refusal is thus the back office's answer and not a decision of the client.
    EXPECT_TRUE(Shows(log, "SubmitPunch userKey=\"U1001\" code1=\"HQ-ENTRANCE\" code2=\"7F3A\"")) << log;
    EXPECT_TRUE(Shows(log, "code2=\"0000\"")) << log;
}

TEST_F(DemoScenarioTest, ARefusedSignInShowsTheServersText) {
    const auto run = Run(SetUp() + SignIn(host::DemoRefusedUser, host::DemoRefusedPassword) + "wait 3\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto refused = After("tap btnLogin");
    EXPECT_EQ(refused.rfind("screen [LoginViewController]\n", 0), 0u) << refused;
    EXPECT_TRUE(Shows(refused, "banner " + Quoted(host::DemoRefusedStatus) + " title " +
                                   Quoted(hr::LoginFailedTitle) + ", 3 s left (error)"))
        << refused;
    // The banner had 3 s left, so a wait of exactly 3 s must already remove it.
    EXPECT_FALSE(Shows(After("wait 3"), "banner")) << run.out;
}

TEST_F(DemoScenarioTest, ARestartReusesTheStoredServiceAndTheSavedUserName) {
    const auto first = Run(SetUp() + SignIn(host::DemoSignInUser, host::DemoSignInPassword));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // The stored service address contains this port. The second run takes the same one, so the
    // address still leads to a demo back office.
    const int port = DemoPort(first);
    ASSERT_GT(port, 0) << first.err;

    // Neither the service code nor the user name is typed: both must come from the data folder, or
    // the sign-in fails.
    const auto second =
        Run("type txtPassword " + std::string(host::DemoSignInPassword) + "\ntap btnLogin\n", port);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const auto start = steps.at(0).screen;
    EXPECT_EQ(start.rfind("screen [LoginViewController]\n", 0), 0u) << start;
    EXPECT_TRUE(Shows(start, "text field #txtUserName " + Quoted(host::DemoSignInUser))) << start;
    EXPECT_FALSE(Shows(After("tap btnLogin"), "banner")) << second.out;
    // The second start asked the directory again with the stored code, and signed in at the
    // stored service address.
    std::ifstream logFile(folder.Path() / "data" / "backoffice.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    // Counts occurrences by searching on from one place past the last hit. Both runs write to the
    // same log, so 2 means once per run.
    auto count = [&log](const std::string& part) {
        std::size_t found = 0;
        for (auto at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) ++found;
        return found;
    };
    EXPECT_EQ(count("Directory GetServiceInfo serviceCode=\"DEMO\""), 2u) << log;
    EXPECT_EQ(count("HrService Login userName=\"alice\" password=***"), 2u) << log;
}

TEST_F(DemoScenarioTest, AReplayPrintsTheSameScreensEveryTime) {
    // The toast appears with 5 s left, and the wait of 2 s must bring it to 3 s. The empty text
    // replaces the password typed for the first attempt.
    const auto script = SetUp() + SignIn(host::DemoRefusedUser, host::DemoRefusedPassword) + "wait 1.5\n" +
                        "type txtPassword \"\"\ntap btnLogin\nwait 2\n";
    const auto first = Run(script);
    // Makes the second run a first start as well; with the stored service it would open at the
    // sign-in screen and the script would fail.
    std::filesystem::remove_all(folder.Path() / "data");
    const auto second = Run(script);
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(second.exitCode, 0);
    // Compares the output as a whole, so nothing that varies between runs may be printed there.
    // The port, which the system chooses anew, is reported on standard error.
    EXPECT_EQ(first.out, second.out);
    EXPECT_TRUE(Shows(first.out, "toast " + Quoted(hr::EmptyCredentialsText) + " 5 s left")) << first.out;
    EXPECT_TRUE(Shows(first.out, "toast " + Quoted(hr::EmptyCredentialsText) + " 3 s left")) << first.out;
}

// The script's clock starts at 08:55 local time wherever it runs: the day, the reminders and
// the times they print at are the same in every zone.
TEST_F(DemoScenarioTest, AReplayIsTheSameInEveryTimeZone) {
    // 32400 s are nine hours, which takes the clock from 08:55 to 17:55, the time expected in the
    // notification below.
    const auto script =
        SetUp() + SignIn(host::DemoSignInUser, host::DemoSignInPassword) + "notifications\nwait 32400\n";
    // Hides the fixture's counter of the same name; Run still counts with the member.
    std::vector<ProgramRun> runs;
    // POSIX zone strings carry their rules with them, so no zone database is needed. Their sign is
    // reversed: EST5 lies five hours behind UTC and JST-9 nine hours ahead.
    for (const char* zone : {"TZ=UTC0", "TZ=EST5EDT,M3.2.0,M11.1.0", "TZ=JST-9"}) {
        std::filesystem::remove_all(folder.Path() / "data");
        runs.push_back(Run(script, 0, {}, {zone}));
        ASSERT_EQ(runs.back().exitCode, 0) << zone << "\n" << runs.back().err;
    }
    EXPECT_EQ(runs[0].out, runs[1].out);
    // Equal output in all three runs also lets the check below read the steps of the last one for
    // all of them.
    EXPECT_EQ(runs[0].out, runs[2].out);
    // Nine hours on, the shift that runs when the clock starts ends: its reminder fires then.
    EXPECT_TRUE(
        Shows(After("wait"), "notification " + Quoted(hr::ShiftEndAlertBody) + " at 2026-01-01 17:55:00"))
        << runs[0].out;
}

// Before sign-in a screen of the user's records says what it needs instead of opening where
// nothing leads back; a screen that needs no user opens and Back leaves it.
TEST_F(DemoScenarioTest, OpenBeforeSignInSaysWhatIsNeededOrOpensWhereBackWorks) {
    for (const char* screen : {"Zerakmoor_SalaryList", "Zerakmoor_BulletinList", "HomeViewController"}) {
        const auto refused = Run("open " + std::string(screen) + "\n");
        EXPECT_EQ(refused.exitCode, 3) << screen;
        EXPECT_TRUE(Shows(refused.err, "line 1: \"" + std::string(screen) +
                                           "\" shows the signed-in user's records: sign in first\n"))
            << refused.err;
        EXPECT_FALSE(Shows(refused.err, "not a valid URL")) << refused.err;
    }
    // The first back must return to the set-up screen, or SetUp could not type the service code.
    // The other two must return to the home tabs.
    const auto opened = Run("open Zerakmoor_ChangeLanguageController\nback\n" + SetUp() +
                            SignIn(host::DemoSignInUser, host::DemoSignInPassword) +
                            "open Zerakmoor_SalaryList\nback\nopen HomeViewController\nback\n");
    EXPECT_EQ(opened.exitCode, 0) << opened.err;
    EXPECT_TRUE(Shows(After("back", 2), "[Zerakmoor_HomeTabController]")) << opened.out;
    EXPECT_TRUE(Shows(After("back", 3), "[Zerakmoor_HomeTabController]")) << opened.out;
}

TEST_F(DemoScenarioTest, FreshStartsAgainFromTheSetUpScreen) {
    ASSERT_EQ(Run(SetUp()).exitCode, 0);
    // An empty script still prints the first screen. It is the sign-in screen here, which shows
    // that the set-up was stored and that --fresh below has something to forget.
    const auto again = Run("");
    EXPECT_EQ(steps.at(0).screen.rfind("screen [LoginViewController]\n", 0), 0u) << again.out;
    const auto file = folder.Path() / "empty.txt";
    std::ofstream(file) << "";
    // Started without Run, so steps still hold the earlier run; the checks read this run's output
    // directly.
    const auto fresh = ProgramRun::Start({"--demo", "--port", "0", "--fresh", "--data",
                                          (folder.Path() / "data").string(), "--script", file.string()});
    EXPECT_EQ(fresh.exitCode, 0) << fresh.err;
    EXPECT_EQ(fresh.out.rfind("screen " + Quoted(hr::ServiceSetUpTitle) + " [ServiceSetUpController]", 0), 0u)
        << fresh.out;
}

TEST_F(DemoScenarioTest, TheDeviceReportsTheNetworkItIsTold) {
    const auto script = SetUp() + SignIn(host::DemoSignInUser, host::DemoSignInPassword);
    // Exit code 0 although the sign-in fails: a network error is something the screen shows, not a
    // command that could not be carried out.
    ASSERT_EQ(Run(script, 0, {"--network", "none"}).exitCode, 0);
    EXPECT_TRUE(Shows(After("tap btnLogin"), "banner " + Quoted(hr::NetworkErrorText)))
        << After("tap btnLogin");
    // The run before stored the service, and this script types the code again, so it needs --fresh
    // to begin at the set-up screen.
    ASSERT_EQ(Run(script, 0, {"--network", "cellular", "--fresh"}).exitCode, 0);
    EXPECT_TRUE(Shows(After("tap btnLogin"), "  screen [HomeViewController]\n")) << After("tap btnLogin");
}

TEST_F(DemoScenarioTest, TheDirectoryOptionPointsTheClientAtAnotherDirectory) {
    // This back office belongs to the test and not to the program, so the program runs without
    // --demo and the test can count the requests it received.
    host::BackOffice office;
    office.Start();
    host::DemoData::Fill(office, std::chrono::year_month_day(std::chrono::year(2026), std::chrono::January,
                                                             std::chrono::day(1)));
    const auto file = folder.Path() / "walk.txt";
    std::ofstream(file) << SetUp() << SignIn(host::DemoSignInUser, host::DemoSignInPassword);
    const auto run =
        ProgramRun::Start({"--directory", office.DirectoryAddress(), "--network", "wifi", "--data",
                           (folder.Path() / "data").string(), "--script", file.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Filled by hand, since this run did not go through Run and After reads from here.
    steps = Steps(run.out);
    EXPECT_TRUE(Shows(After("tap btnLogin"), "  screen [HomeViewController]\n")) << run.out;
    EXPECT_EQ(office.Requests(host::SoapService::Directory, "GetServiceInfo").size(), 1u);
    EXPECT_EQ(office.Requests(host::SoapService::HrService, "Login").size(), 1u);
}

TEST_F(DemoScenarioTest, ADemoOnAnotherPortSignsInAtItsOwnBackOffice) {
    ASSERT_EQ(Run(SetUp()).exitCode, 0);
    // The first demo is gone; the next one takes another port (0: the system's choice).
    const auto second = Run(SignIn(host::DemoSignInUser, host::DemoSignInPassword));
    // The service stored by the first run belongs to a demo that has ended, so reaching the home
    // screen shows that the client found the new one.
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(Shows(After("tap btnLogin"), "  screen [HomeViewController]\n")) << second.out;
}

TEST_F(DemoScenarioTest, ADeviceBoundInOneRunStaysBoundInTheNext) {
    ASSERT_EQ(
        Run(SetUp() + SignIn(host::DemoBindingUser, host::DemoBindingPassword) + "button OK\n").exitCode, 0);
    // No button is pressed this time: a second binding alert would keep the home screen from
    // appearing.
    const auto again = Run(SignIn(host::DemoBindingUser, host::DemoBindingPassword));
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_TRUE(Shows(After("tap btnLogin"), "  screen [HomeViewController]\n")) << again.out;
    // --fresh forgets it with the rest.
    ASSERT_EQ(
        Run(SetUp() + SignIn(host::DemoBindingUser, host::DemoBindingPassword), 0, {"--fresh"}).exitCode, 0);
    EXPECT_TRUE(Shows(After("tap btnLogin"), "alert message " + Quoted(hr::BindingConfirmMessage)))
        << steps.back().screen;
}

TEST_F(DemoScenarioTest, AnUnreadableDemoStateDoesNotStopTheDemo) {
    // The folder must exist first, because opening a stream creates the file but not its folders.
    std::filesystem::create_directories(folder.Path() / "data");
    // JSON cut off inside an array, as an interrupted write could leave it.
    std::ofstream(folder.Path() / "data" / "backoffice-state.json") << "{\"boundDevices\": [";
    const auto run = Run(SetUp() + SignIn(host::DemoBindingUser, host::DemoBindingPassword) + "button OK\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Shows(run.err, "backoffice-state.json is unreadable")) << run.err;
    EXPECT_TRUE(Shows(After("button OK"), "banner " + Quoted(hr::BindingSucceededText))) << run.out;
    // Written anew at the change.
    const auto again = Run(SignIn(host::DemoBindingUser, host::DemoBindingPassword));
    // The binding above replaced the broken file, so this start must find a state it can read,
    // with the device bound in it.
    EXPECT_FALSE(Shows(again.err, "unreadable")) << again.err;
    EXPECT_TRUE(Shows(After("tap btnLogin"), "  screen [HomeViewController]\n")) << again.out;
}

TEST_F(DemoScenarioTest, AScriptStopsAtAFailingCommandWithItsLineAndCodeThree) {
    const auto run = Run("# set-up\n" + SetUp() + "tap Nowhere\ntap btnLogin\n");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(Shows(run.err, "script" + std::to_string(runs) +
                                   ".txt line 4: nothing on the screen is called \"Nowhere\"\n"))
        << run.err;
    // The echo of the next command must be missing too, which shows that the script ended at the
    // failure and did not carry on.
    EXPECT_FALSE(Shows(run.out, "> tap btnLogin")) << run.out;
}

TEST_F(DemoScenarioTest, APickedPhotoAndAChosenLanguageAreThereAtTheNextStart) {
    const auto first = Run(SetUp() + SignIn(host::DemoSignInUser, host::DemoSignInPassword) +
                           "tap headImageView\nbutton 0\npick camera-sideways.jpg\n"
                           "tab Settings\nopen Zerakmoor_ChangeLanguageController\ntap English\ntap OK\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_TRUE(Shows(first.err, "photo library ")) << first.err;
    EXPECT_TRUE(Shows(After("button 0"),
                      "image picker \"camera\" pictures: \"camera-sideways.jpg\", \"portrait.png\""))
        << first.out;
    // Right after the pick the view holds a picture of 96 x 96; after the restart below it shows a
    // stored file instead.
    EXPECT_TRUE(Shows(After("pick"), "image #headImageView picture 96 x 96 (tappable)")) << first.out;
    EXPECT_TRUE(Shows(After("tap English"), "cell \"English\" (checkmark)")) << first.out;
    EXPECT_TRUE(Shows(After("tap OK"), "[Zerakmoor_SettingViewController]")) << first.out;
    // The restart takes the same port, so the service address stored by the first run stays valid.
    const int port = DemoPort(first);
    ASSERT_GT(port, 0) << first.err;

    const auto second = Run("type txtPassword " + std::string(host::DemoSignInPassword) +
                                "\ntap btnLogin\ntab Settings\nopen Zerakmoor_ChangeLanguageController\n",
                            port);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(Shows(After("tap btnLogin"), "image #headImageView file \"P-U1001.png\"")) << second.out;
    EXPECT_TRUE(Shows(After("open"), "cell \"English\" (checkmark)")) << second.out;
    std::ifstream logFile(folder.Path() / "data" / "backoffice.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("HrService UploadHeadImage personId=\"P-U1001\" imageData=\"iVBORw0KGgo"),
              std::string::npos)
        << log;
    // Asked once, before the photo was stored; the next start shows the stored file.
    EXPECT_EQ(log.find("GetHeadImage"), log.rfind("GetHeadImage")) << log;
}

TEST_F(DemoScenarioTest, AScriptSeesEachPageAfterItHasLoaded) {
    // The bulletin list's link opens the detail through the bridge, and the detail loads its
    // own page: each printout shows the page itself, not a page still coming.
    const auto run = Run(SetUp() + SignIn(host::DemoSignInUser, host::DemoSignInPassword) +
                         "tab Bulletins\ntap \"Office closed on Friday\"\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The script contains no wait, so the program itself must hold back each printout until the
    // page is there.
    const auto list = After("tab Bulletins");
    EXPECT_TRUE(Shows(list, "link \"Office closed on Friday\"")) << list;
    const auto detail = After("tap \"Office closed on Friday\"");
    EXPECT_TRUE(Shows(detail, "The office stays closed for maintenance.")) << detail;
    EXPECT_FALSE(Shows(run.out, "(loading)")) << run.out;
}

TEST_F(DemoScenarioTest, TheApprovalWalkOfTheReadmeOpensAndClosesTheAttachmentAndReadsWholePages) {
    const auto run = Run(SetUp() + SignIn(host::DemoSignInUser, host::DemoSignInPassword) +
                         "tap Approvals\ntap \"Leave: Dana Lee, 3 days\"\nscroll to \"Take photo\"\n"
                         "tap \"Take photo\"\nbutton 1\npick portrait.png\ntype textFileName proof\n"
                         "tap buttonSave\ntap \"View proof.png\"\nwait 3\ntap Close\nscroll to Submit\n"
                         "tap Submit\ntap Back\nback\ntap Exceptions\n"
                         "tap \"10 November, morning punch missing\"\n");
    // The exit code carries much of this test: a command that finds no target ends the script with
    // 3, so 0 means that the whole walk worked.
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    // The whole page: its last lines too.
    const auto form = After("tap \"Leave: Dana Lee, 3 days\"");
    EXPECT_TRUE(Shows(form, "text \"Field22: Waiting\"\n")) << form;
    // The name was typed as "proof"; the link shows it with the extension added.
    const auto preview = After("tap \"View proof.png\"");
    EXPECT_TRUE(Shows(preview, ".png\" (tappable)\n")) << preview;
    EXPECT_TRUE(Shows(preview, "button background image \"Close.png\"\n")) << preview;
    // Closing must remove the preview's own button and bring back the page underneath, recognised
    // by its back button.
    const auto closed = After("tap Close");
    EXPECT_FALSE(Shows(closed, "Close.png")) << closed;
    EXPECT_TRUE(Shows(closed, "back button \"Approvals\"")) << closed;
    EXPECT_TRUE(Shows(After("tap Submit", 2), "text \"Sent\"\n"));  // the first is the set-up's
    // The list shows the new status, so the submitted approval was kept and the list was read
    // again.
    EXPECT_TRUE(Shows(After("tap Back"), "text \"Leave: Dana Lee, 3 days Approved\"\n"));
    EXPECT_TRUE(Shows(After("tap \"10 November"), "text \"Field7: Pending\"\n"));
}

TEST_F(DemoScenarioTest, TheBranchWalkOfTheReadmeShowsTheSavedLocationOnTheList) {
    // The page saves and the list refreshes with requests of their own (fetch): each printout
    // comes after their answers.
    const auto run = Run(SetUp() + SignIn(host::DemoSignInUser, host::DemoSignInPassword) +
                         "scroll 100\ntap Branches\ntap \"Airport branch\"\ntap \"Use my location\"\n"
                         "tap Save\ntap Back\n");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    const auto saved = After("tap Save");
    // No closing quote in the expected text, because the coordinates follow it on the same line.
    EXPECT_TRUE(Shows(saved, "text \"Saved the location of Airport branch: ")) << saved;
    EXPECT_FALSE(Shows(saved, "Saving...")) << saved;
    const auto list = After("tap Back");
    // Fixes the form, two decimal numbers with an optional minus, and leaves the values open. The
    // parentheses around BR-03 are escaped because they are part of the text.
    EXPECT_TRUE(std::regex_search(
        list, std::regex("text \"Airport branch \\(BR-03\\): -?\\d+\\.\\d+, -?\\d+\\.\\d+\"")))
        << list;
}

TEST_F(DemoScenarioTest, ADisplayThatCannotBeOpenedGivesWayToAPrivateOneBeforeTheFirstCommand) {
    // No X server listens on this display number.
    const auto run = Run(SetUp() + SignIn(host::DemoSignInUser, host::DemoSignInPassword) + "tab Bulletins\n",
                         0, {}, {"DISPLAY=:64999"});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    const std::string said = "The display :64999 cannot be opened: the web view uses a private display.\n";
    ASSERT_TRUE(Shows(run.err, said)) << run.err;
    // First and last position are equal, so the message appears once, however often the web view
    // is used.
    EXPECT_EQ(run.err.find(said), run.err.rfind(said)) << run.err;
    EXPECT_TRUE(Shows(After("tab Bulletins"), "link \"Office closed on Friday\"")) << run.out;
}

// A run with a web screen writes nothing in the user's own folders, whichever display the engine
// uses (none given, one that cannot be opened, one that works) and with no runtime folder given:
// the toolkit's settings stay in memory, its runtime files in a private folder.
TEST_F(DemoScenarioTest, AWebScreenLeavesNothingInTheUsersFolders) {
    // Kept outside the loop so that the display lives until the last round has used it.
    const auto working = platform::XvfbDisplay::Start();
    const struct {
        const char* what;
        std::vector<std::string> display;
    } displays[] = {
        {"no display", {"DISPLAY="}},
        {"a display that cannot be opened", {"DISPLAY=:64999"}},
        {"a display that works",
         {"DISPLAY=" + working->Name(), "XAUTHORITY=" + working->AuthorityFile().string()}},
    };
    for (const auto& display : displays) {
        SCOPED_TRACE(display.what);
        testsupport::TempFolder home;
        // An empty XDG variable counts as unset, and the defaults then lie under HOME. With HOME
        // in an empty folder, whatever the run writes there can be found afterwards.
        std::vector<std::string> environment{"HOME=" + home.Path().string(), "XDG_CACHE_HOME=",
                                             "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_RUNTIME_DIR="};
        environment.insert(environment.end(), display.display.begin(), display.display.end());
        // The rounds share one data folder, so --fresh is needed for SetUp to find its screen each
        // time.
        const auto run =
            Run(SetUp() + SignIn(host::DemoSignInUser, host::DemoSignInPassword) + "tab Bulletins\n", 0,
                {"--fresh"}, environment);
        ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
        EXPECT_TRUE(Shows(After("tab Bulletins"), "link \"Office closed on Friday\"")) << run.out;
        std::vector<std::string> left;
        // The walk goes through subfolders and lists folders as well as files, so even an empty
        // settings folder counts as something left behind.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path()))
            left.push_back(entry.path().string());
        // The message is evaluated when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(left.empty()) << left.front();
    }
}

// A TMPDIR that names no folder does not end the program at its first web screen: the web
// view's runtime folder and the private display go to /tmp, and one console line says so.
TEST_F(DemoScenarioTest, AnUnusableTmpdirFallsBackToTmpWithOneLine) {
    // The two ways to be unusable: a path that does not exist and an empty value. The expected
    // line quotes the value, so the second one reads TMPDIR ("").
    for (const char* tmpdir : {"/nonexistent", ""}) {
        SCOPED_TRACE(tmpdir);
        const auto run =
            Run(SetUp() + SignIn(host::DemoSignInUser, host::DemoSignInPassword) + "tab Bulletins\n", 0,
                {"--fresh"}, {std::string("TMPDIR=") + tmpdir, "XDG_RUNTIME_DIR=", "DISPLAY="});
        ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
        EXPECT_TRUE(Shows(After("tab Bulletins"), "link \"Office closed on Friday\"")) << run.out;
        const std::string line =
            std::string("hrclient: TMPDIR (\"") + tmpdir + "\") names no folder to write in: /tmp is used\n";
        EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(line), run.err.rfind(line)) << run.err;
        EXPECT_EQ(run.err.find("runtime_error"), std::string::npos) << run.err;
    }
}

// The engine's helper processes write to the standard output and error they inherit: a locale
// the system lacks makes the web process's toolkit warn, and GLib's debug messages go to
// standard output. All of it reaches the terminal as the program's console lines on standard
// error, and standard output holds only the screens.
TEST_F(DemoScenarioTest, WhatTheEnginesProcessesWriteComesOutAsConsoleLines) {
    // said is a piece of a regular expression: it goes unescaped into the pattern below, so a new
    // case must escape special characters that it means literally.
    const struct {
        const char* what;
        std::vector<std::string> environment;
        std::string said;
    } cases[] = {
        {"a locale the system lacks",
         {"LC_ALL=xx_YY.FOO", "LANG=xx_YY.FOO"},
         "Locale not supported by C library."},
        {"debug messages", {"G_MESSAGES_DEBUG=all"}, "-DEBUG: "},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const auto run =
            Run(SetUp() + SignIn(host::DemoSignInUser, host::DemoSignInPassword) + "tab Bulletins\n", 0,
                {"--fresh"}, test.environment);
        ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
        EXPECT_TRUE(Shows(After("tab Bulletins"), "link \"Office closed on Friday\"")) << run.out;
        // The leading newline requires an earlier line on standard error, and the parenthesis
        // after the prefix is how GLib starts its messages, with program name and process number.
        EXPECT_TRUE(std::regex_search(run.err, std::regex("\nhrclient: \\([^\\n]*" + test.said))) << run.err;
        std::istringstream err(run.err);
        // A line without the prefix would have gone straight to the terminal, past the program's
        // own console.
        for (std::string line; std::getline(err, line);)
            EXPECT_EQ(line.rfind("hrclient: ", 0), 0u) << "past the console: \"" << line << "\"";
        // Looks for the same kind of message on standard output, such as "(name:4242): ", at the
        // start of a line. The newline alternative is spelled out so that lines after the first
        // are covered too.
        EXPECT_FALSE(std::regex_search(run.out, std::regex("(^|\n)\\([^\\n]*:\\d+\\): "))) << run.out;
    }
}
