/*
 * Runs the real hrclient program from outside and judges it by its exit code and by what it
 * writes. Most tests go through ProgramRun, which feeds the input by a pipe and returns when the
 * program has ended; those about Ctrl-C use TerminalRun, which types while the program runs and
 * waits for texts to appear. Servers on the loopback address play the back office and the
 * directory, and can hold their replies so that the program is caught waiting. The tests with a
 * data folder put it in a temporary folder of their own, and the demo runs that must start use
 * port 0, so they do not contend for a fixed port.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "host/backoffice/BackOffice.h"
#include "host/program/FolderLock.h"
#include "tests/host/program/ProgramRun.h"
#include "tests/host/program/TerminalRun.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/TestEnvironment.h"

using programtest::ProgramRun;

namespace {

// Counts line breaks, so a last line without one is not counted: a result of 1 means one break in
// the whole text.
std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// A port of 127.0.0.1 that something else listens on, for as long as the object lives.
class TakenPort {
  public:
    // The port in the address stays zero, so the system picks a free one at bind. getsockname then
    // writes the chosen port back into the same address, which is why it comes last and why port_
    // is read after it.
    TakenPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(socket_, 1) != 0 ||
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        port_ = ntohs(address.sin_port);
    }
    ~TakenPort() { ::close(socket_); }
    int Port() const { return port_; }

  private:
    int socket_;
    int port_ = 0;
};

}  // namespace

TEST(ProgramTest, HelpListsTheOptionsAndTheCommands) {
    const auto run = ProgramRun::Start({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    // The parts with a line break in them also fix where the help text wraps: "4 the client" must
    // end its line there.
    for (const char* part :
         {"--data DIR", "--directory URL", "--demo", "--port N", "--network KIND", "--script FILE", "--fresh",
          "tap NAME", "quit", "3 a command of the script failed", "4 the client\nstopped during the session",
          "129 SIGHUP, 130 SIGINT, 143 SIGTERM"})
        EXPECT_NE(run.out.find(part), std::string::npos) << part;
    EXPECT_EQ(run.err, "");
}

TEST(ProgramTest, BadArgumentsEndWithCodeTwoAndSayWhy) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--colour"}, "unknown option --colour"},
        {{"--demo", "--port", "http"}, "--port needs a number"},
        {{"--network", "satellite"}, "--network is one of host, wifi, cellular, none"},
        {{"extra"}, "unexpected argument \"extra\""},
    };
    for (const auto& [args, reason] : cases) {
        const auto run = ProgramRun::Start(args);
        EXPECT_EQ(run.exitCode, 2) << reason;
        // rfind from position 0 can match only at the very start, so this checks a prefix; the
        // message may go on after the reason.
        EXPECT_EQ(run.err.rfind("hrclient: " + reason, 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST(ProgramTest, AStartThatFailsEndsWithCodeOneAndAOneLineReason) {
    testsupport::TempFolder folder;
    // A file stands where a parent folder would be needed, so making blocked/data fails whatever
    // rights the user running the tests has.
    const auto blocked = folder.Path() / "file";
    std::ofstream(blocked) << "not a folder";
    TakenPort taken;
    // A second demo on the port of one that runs must not share it.
    host::BackOffice running;
    // The back office must be started before the cases are built, since they read its port.
    running.Start();
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        // A path that is not there names the folder it was looked for in: a relative one, the
        // working folder's.
        {{"--data", (folder.Path() / "data").string(), "--script", (folder.Path() / "missing.txt").string()},
         "hrclient: cannot read the script " + (folder.Path() / "missing.txt").string() +
             ": it is not there (looked for in " + folder.Path().string() + ")\n"},
        {{"--data", (folder.Path() / "data").string(), "--script", "walks/missing.txt"},
         "hrclient: cannot read the script walks/missing.txt: it is not there (looked for in " +
             (std::filesystem::current_path() / "walks").string() + ")\n"},
        // A folder opens as a stream that reads nothing: it would run as an empty script.
        {{"--data", (folder.Path() / "data").string(), "--script", folder.Path().string()},
         "hrclient: cannot read the script " + folder.Path().string() + ": it is a folder\n"},
        {{"--data", (blocked / "data").string()}, "hrclient: cannot make the data folder"},
        {{"--demo", "--port", std::to_string(taken.Port()), "--data", (folder.Path() / "data").string()},
         "hrclient: the demo back office cannot start on 127.0.0.1:" + std::to_string(taken.Port())},
        {{"--demo", "--port", std::to_string(running.Port()), "--data", (folder.Path() / "data").string()},
         "hrclient: the demo back office cannot start on 127.0.0.1:" + std::to_string(running.Port())},
    };
    for (const auto& [args, reason] : cases) {
        const auto run = ProgramRun::Start(args);
        EXPECT_EQ(run.exitCode, 1) << reason;
        EXPECT_EQ(run.err.rfind(reason, 0), 0u) << run.err;
        // Some reasons are only the start of the message, so the count makes sure that the rest of
        // it stays on the same line.
        EXPECT_EQ(Lines(run.err), 1u) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST(ProgramTest, ReadsCommandsFromStandardInputUntilQuit) {
    testsupport::TempFolder folder;
    // The command after quit must not run: the output has to end with the echo of quit. The failed
    // tap before it leaves the exit code at 0, unlike a failed command in a script, which gives 3.
    const auto run = ProgramRun::Start({"--demo", "--port", "0", "--data", folder.Path().string()},
                                       "tap nowhere\nhelp\nquit\ntap Submit\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.rfind("screen \"Service set-up\" [ServiceSetUpController]", 0), 0u) << run.out;
    const auto help = run.out.find("> help\nCommands:\n");
    EXPECT_NE(help, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("> tap nowhere\nerror: nothing on the screen is called \"nowhere\"\n"),
              std::string::npos)
        << run.out;
    EXPECT_TRUE(run.out.ends_with("> quit\n")) << run.out;
    EXPECT_NE(run.err.find("hrclient: type help for the commands"), std::string::npos) << run.err;
}

TEST(ProgramTest, AProgramWithoutItsBundleDoesNotStart) {
    testsupport::TempFolder folder;
    // The copy goes into a new folder of its own, so nothing that belongs to the program lies
    // beside it.
    const auto copy = folder.Path() / "bin" / "hrclient";
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file(HRCLIENT_PATH, copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    const auto run = ProgramRun::StartCopy(copy.string(), {"--data", (folder.Path() / "data").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.rfind("hrclient: no application bundle beside the program", 0), 0u) << run.err;
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
}

TEST(ProgramTest, ASecondProgramOnAFolderInUseDoesNotStart) {
    testsupport::TempFolder folder;
    // Held in an optional so that the lock can be let go in the middle of the test.
    std::optional<host::FolderLock> running;
    running.emplace(folder.Path());  // as a running hrclient holds it
    const auto refused =
        ProgramRun::Start({"--demo", "--port", "0", "--data", folder.Path().string()}, "quit\n");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(
        refused.err.rfind(
            "hrclient: the data folder " + folder.Path().string() + " is in use by another hrclient", 0),
        0u)
        << refused.err;
    // The refusal comes before a first screen is printed.
    EXPECT_EQ(refused.out, "");
    // Letting the lock go is the only change between the two runs, so the second one's success
    // shows that the lock caused the refusal.
    running.reset();
    const auto started =
        ProgramRun::Start({"--demo", "--port", "0", "--data", folder.Path().string()}, "quit\n");
    EXPECT_EQ(started.exitCode, 0) << started.err;
}

TEST(ProgramTest, TheEndOfTheInputIsSaid) {
    testsupport::TempFolder folder;
    // The input has no quit, so the program ends because the pipe is closed after the one command.
    // That counts as a normal end, with code 0.
    const auto run =
        ProgramRun::Start({"--demo", "--port", "0", "--data", folder.Path().string()}, "tap Submit\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("hrclient: end of input: the program ends\n"), std::string::npos) << run.err;
    // The client's own console lines carry the program's name as well.
    EXPECT_EQ(run.err.find("\nPush alias"), std::string::npos) << run.err;
}

TEST(ProgramTest, ASignalEndsTheProgramCleanlyWithItsCode) {
    // With a page on screen, so that the private display runs and must go too.
    const std::string walk =
        "type txtService DEMO\ntap Submit\ntype txtUserName alice\ntype txtPassword alice123\n"
        "tap btnLogin\ntab Bulletins\n";
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        testsupport::TempFolder folder;
        // A temporary folder for this run alone, handed over as TMPDIR, so that whatever is left
        // in it afterwards comes from this program.
        const auto temporary = folder.Path() / "tmp";
        std::filesystem::create_directories(temporary);
        // The signal waits for the bulletin's link to show in the output, which means the page has
        // been drawn. Sent sooner, it could end the program before the private display was
        // running, and the check of the folder would prove nothing.
        const auto run = ProgramRun::StartThenSignal(
            {"--demo", "--port", "0", "--data", (folder.Path() / "data").string()}, walk,
            "link \"Office closed on Friday\"", signal, {"TMPDIR=" + temporary.string()});
        // The usual shell convention: SIGTERM is 15, so the code is 143; SIGINT, 2, gives 130 and
        // SIGHUP, 1, gives 129.
        EXPECT_EQ(run.exitCode, 128 + signal) << run.err;
        const std::string name = signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "SIGHUP";
        EXPECT_NE(run.err.find("hrclient: ended by " + name + "\n"), std::string::npos) << run.err;
        EXPECT_TRUE(std::filesystem::is_empty(temporary)) << "the private display's folder is gone";
    }
}

// The directory lookup holds the main thread (a synchronous call with its own 20 s time-out):
// Ctrl-C at the terminal still gives the person the screen at once, and the program goes on.
TEST(ProgramTest, CtrlCAtTheTerminalLeavesAWaitThatASynchronousCallHolds) {
    using namespace std::chrono_literals;
    testsupport::TempFolder folder;
    testsupport::LoopbackServer directory;
    // Set before the program starts, so that its lookup cannot be answered too early.
    directory.HoldReplies(true);
    programtest::TerminalRun run({"--data", (folder.Path() / "data").string(), "--directory",
                                  directory.Url("/Directory.asmx"), "--network", "wifi"});
    ASSERT_TRUE(run.WaitFor("#btnSubmit", 60s)) << run.Output();
    run.Type("type txtService DEMO\r");
    ASSERT_TRUE(run.WaitFor("(editing)", 30s)) << run.Output();
    // The length of the output so far marks where later searches begin, so that they do not match
    // text printed before this point.
    const auto submitted = run.Output().size();
    run.Type("tap Submit\r");
    // Ctrl-C must come while the call is under way, so the test first waits until the request has
    // reached the server.
    ASSERT_TRUE(directory.WaitForRequests(1, 30s)) << run.Output();
    // The byte a terminal sends for Ctrl-C.
    run.Type("\x03");
    // The 10 s allowed here are shorter than the call's own 20 s time-out, so a screen that came
    // only because the call gave up would be too late.
    EXPECT_TRUE(run.WaitFor("interrupted: the screen as it stands", 10s, submitted)) << run.Output();
    // The next command waits for the held one, whose screen comes first, when it finishes.
    const auto interrupted = run.Output().size();
    run.Type("type txtService OTHER\r");
    // Waiting for the echo makes sure the command was entered while the first one was still held.
    ASSERT_TRUE(run.WaitFor("type txtService OTHER", 10s, interrupted)) << run.Output();
    directory.HoldReplies(false);
    directory.Release();
    ASSERT_TRUE(run.WaitFor("#txtService \"OTHER\"", 30s, interrupted)) << run.Output();
    const auto late = run.Output().find("finished: tap Submit", interrupted);
    // Both positions are searched from the same mark, so the order of the two is what counts. If
    // "finished" never came, late would be npos, the largest value, and the comparison would fail.
    EXPECT_LT(late, run.Output().find("#txtService \"OTHER\"", interrupted)) << run.Output();
    // The interruption belongs to the held command alone and must not be reported again for the
    // one after it.
    EXPECT_EQ(run.Output().find("interrupted", late), std::string::npos) << run.Output();
    run.Type("quit\r");
    // Code 0 and not 130: Ctrl-C during a command leaves the wait without ending the program.
    EXPECT_EQ(run.Wait(60s), 0) << run.Output();
}

// A start that waits for a back office that never answers says what it waits for, and Ctrl-C
// then ends the program at once with its code.
TEST(ProgramTest, AStartThatWaitsSaysWhatForAndCtrlCEndsItAtOnce) {
    using namespace std::chrono_literals;
    testsupport::TempFolder folder;
    testsupport::LoopbackServer office;
    office.HoldReplies(true);
    // The directory refuses the connection instead of holding it, so the start gets past the
    // lookup and goes on to wait for the back office.
    testsupport::RefusingPort directory;
    const auto data = folder.Path() / "data";
    std::filesystem::create_directories(data);
    // The saved address has to be there before the start: it is what sends the first call to the
    // held server, with no address typed in.
    std::ofstream(data / "Preferences.json")
        << "{\"ServiceAddress\": \"" << office.Url("/HrService.svc") << "\"}";
    programtest::TerminalRun run({"--data", data.string(), "--directory",
                                  "http://127.0.0.1:" + std::to_string(directory.Port()) + "/Directory.asmx",
                                  "--network", "wifi"});
    // It names the call and where it went; the directory's refusal before it has its own line.
    ASSERT_TRUE(run.WaitFor("hrclient: the first screen waits for the service call GetAppVersion to " +
                                office.Url("/HrService.svc") + " to answer; Ctrl-C ends the program",
                            60s))
        << run.Output();
    EXPECT_NE(run.Output().find(
                  "hrclient: The service call GetServiceInfo failed: Could not connect to the service"),
              std::string::npos)
        << run.Output();
    run.Type("\x03");
    // SIGINT is 2, so the code is 128 + 2 = 130. The replies are still held at this point, so it
    // cannot be an answer that lets the program end.
    EXPECT_EQ(run.Wait(30s), 130) << run.Output();
    EXPECT_NE(run.Output().find("hrclient: ended by SIGINT"), std::string::npos) << run.Output();
    // Shows that the program ended out of the wait itself, before a screen was drawn.
    EXPECT_EQ(run.Output().find("screen ["), std::string::npos) << run.Output();
    office.HoldReplies(false);
    office.Release();
}

// The directory lookup holds the main thread itself: the notice names that call and its
// address just the same.
TEST(ProgramTest, AStartHeldByTheDirectoryNamesTheLookup) {
    using namespace std::chrono_literals;
    testsupport::TempFolder folder;
    testsupport::LoopbackServer directory;
    directory.HoldReplies(true);
    const auto data = folder.Path() / "data";
    std::filesystem::create_directories(data);
    // Nothing needs to answer at the saved address, because the start is already held at the
    // directory lookup.
    std::ofstream(data / "Preferences.json") << "{\"ServiceAddress\": \"http://127.0.0.1:1/HrService.svc\"}";
    programtest::TerminalRun run(
        {"--data", data.string(), "--directory", directory.Url("/Directory.asmx"), "--network", "wifi"});
    // The notice must name the directory's address and GetServiceInfo, not the saved service
    // address.
    ASSERT_TRUE(run.WaitFor("hrclient: the first screen waits for the service call GetServiceInfo to " +
                                directory.Url("/Directory.asmx") + " to answer; Ctrl-C ends the program",
                            60s))
        << run.Output();
    run.Type("\x03");
    // The same code as when the back office is awaited, although here a synchronous call holds the
    // main thread.
    EXPECT_EQ(run.Wait(30s), 130) << run.Output();
    directory.HoldReplies(false);
    directory.Release();
}

// A script without line breaks (a device that never ends) is refused at its first line, at
// once and with its line named, as any failing line of a script is.
TEST(ProgramTest, AScriptThatNeverEndsItsLineIsRefusedWithCodeThree) {
    testsupport::TempFolder folder;
    // /dev/zero has neither a line break nor an end, so reading the whole script first would never
    // finish. Such a run would be killed after 60 s and reported as -1, which the check for 3
    // tells apart.
    const auto run = ProgramRun::Start(
        {"--demo", "--port", "0", "--data", folder.Path().string(), "--script", "/dev/zero"}, "",
        std::chrono::seconds(60));
    EXPECT_EQ(run.exitCode, 3) << run.err;
    // The bound named in the message is 1024 * 1024 = 1048576 bytes.
    EXPECT_NE(
        run.err.find("hrclient: /dev/zero line 1: the line is longer than 1048576 bytes: it was not read\n"),
        std::string::npos)
        << run.err;
}
