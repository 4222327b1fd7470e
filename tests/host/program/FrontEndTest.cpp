#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "host/program/FrontEnd.h"
#include "host/program/LineInput.h"
#include "host/program/TerminalSession.h"
#include "platform/core/TimeZone.h"
#include "platform/sensors/PositionSource.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UILocalNotification.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWebView.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// What the screens below share with the test.
struct World {
    std::atomic<bool> busy{false};
    // A synchronous call on the main thread (the directory lookup): held until released.
    std::mutex holdMutex;
    std::condition_variable holdChanged;
    bool holding = false;
    bool released = false;
    std::thread worker;
    std::vector<std::string> heard;
    // The session's output, for a button that looks at what was printed before it ran.
    std::ostringstream* out = nullptr;
    bool echoedBefore = false;
};
World* world = nullptr;

std::shared_ptr<UIButton> AddButton(UIView& view, const std::string& id, const std::string& title,
                                    CGFloat top, std::function<void()> action) {
    auto button = std::make_shared<UIButton>(CGRect(20, top, 280, 40));
    button->SetAccessibilityIdentifier(id);
    button->SetTitle(title, UIControlState::Normal);
    button->AddTarget([action](const std::shared_ptr<UIControl>&) { action(); },
                      UIControlEvent::TouchUpInside);
    view.AddSubview(button);
    return button;
}

// A small screen with one of each thing the front end works.
class PlayScreen : public UIViewController {
  public:
    PlayScreen() { SetTitle("Play"); }
    void ViewDidLoad() override {
        UIViewController::ViewDidLoad();
        auto& view = *View();
        auto name = std::make_shared<UITextField>(CGRect(20, 40, 280, 40));
        name->SetAccessibilityIdentifier("txtName");
        name->SetPlaceholder("Name");
        view.AddSubview(name);
        auto secret = std::make_shared<UITextField>(CGRect(20, 90, 280, 40));
        secret->SetAccessibilityIdentifier("txtSecret");
        secret->SetSecureTextEntry(true);
        view.AddSubview(secret);
        status_ = std::make_shared<UILabel>(CGRect(20, 140, 280, 30));
        status_->SetAccessibilityIdentifier("lblStatus");
        status_->SetText("idle");
        view.AddSubview(status_);
        std::weak_ptr<UILabel> status = status_;
        AddButton(view, "btnSend", "Send", 180, [status] {
            // A call that completes on another thread and hops to the main thread.
            world->busy = true;
            world->worker = std::thread([status] {
                Environment::Current().MainLoop().InvokeSync([status] {
                    if (auto label = status.lock()) label->SetText("sent");
                });
                world->busy = false;
            });
        });
        AddButton(view, "btnLater", "Later", 230, [status] {
            Environment::Current().MainLoop().AddTimer(2s, false, [status] {
                if (auto label = status.lock()) label->SetText("later");
            });
        });
        AddButton(view, "btnAsk", "Ask", 280, [status] {
            auto alert = std::make_shared<UIAlertView>("Code", "Type the code", nullptr, "Cancel",
                                                       std::vector<std::string>{"OK"});
            alert->SetAlertViewStyle(UIAlertViewStyle::PlainTextInput);
            alert->Clicked.Subscribe([status](const std::shared_ptr<UIAlertView>& shown, long index) {
                if (auto label = status.lock())
                    label->SetText(index == 1 ? "code " + shown->GetTextField(0)->Text() : "cancelled");
            });
            alert->Show();
        });
        AddButton(view, "btnBreak", "Break", 330, [] { throw std::runtime_error("broken handler"); });
        // A call that never completes.
        AddButton(view, "btnStuck", "Stuck", 430, [] { world->busy = true; });
        AddButton(view, "btnHold", "Hold", 0, [] {
            std::unique_lock lock(world->holdMutex);
            world->holding = true;
            world->holdChanged.notify_all();
            // Bounded, so that a session that cannot leave the wait fails instead of hanging.
            world->holdChanged.wait_for(lock, 20s, [] { return world->released; });
            world->holding = false;
        });
        AddButton(view, "btnPeek", "Peek", 60, [] {
            // The session waits for this step: what it printed before is all there.
            world->echoedBefore =
                world->out != nullptr && world->out->str().find("> tap Peek\n") != std::string::npos;
        });
        auto off = AddButton(view, "btnOff", "Off", 380, [] {});
        off->SetEnabled(false);
    }

  private:
    std::shared_ptr<UILabel> status_;
};

struct Delegate : UIApplicationDelegate {
    std::shared_ptr<UIWindow> window;
    bool FinishedLaunching(UIApplication&, const std::optional<Dictionary>&) override {
        window = std::make_shared<UIWindow>(UIScreen::MainScreen()->Bounds());
        auto tabs = std::make_shared<UITabBarController>();
        auto play = std::make_shared<UINavigationController>();
        play->PushViewController(std::make_shared<PlayScreen>(), false);
        play->SetNavigationBarHidden(true, false);
        play->TabBarItem()->SetTitle("Play");
        auto other = std::make_shared<UIViewController>();
        other->SetTitle("Other");
        other->TabBarItem()->SetTitle("Other");
        tabs->SetViewControllers({play, other});
        window->SetRootViewController(tabs);
        window->MakeKeyAndVisible();
        return true;
    }
    void WillEnterForeground(UIApplication&) override { world->heard.push_back("foreground"); }
    void ReceivedLocalNotification(UIApplication&, const std::shared_ptr<UILocalNotification>& n) override {
        world->heard.push_back("notification " + n->AlertBody());
    }
};

// Lines a person types: a fixed list, and what the session asked of the input.
struct TypedLines : host::LineInput {
    std::vector<std::string> lines;
    std::size_t next = 0;
    std::atomic<int> abandoned{0};
    std::atomic<bool> stopped{false};
    std::function<void()> beforeEachRead;
    Read Next(std::string& line) override {
        if (beforeEachRead) beforeEachRead();
        if (stopped) return Read::Stopped;
        if (next == lines.size()) return Read::EndOfInput;
        line = lines[next++];
        return Read::Line;
    }
    void Stop() override { stopped = true; }
    void AbandonLine() override { ++abandoned; }
    bool Typed() const override { return true; }
};

// Runs `action` on a thread of its own once `ready` holds (a person pressing a key while
// the program waits): no sleep, only the condition.
struct Presser {
    std::thread thread;
    Presser(std::function<bool()> ready, std::function<void()> action)
        : thread([ready = std::move(ready), action = std::move(action)] {
              while (!ready()) std::this_thread::yield();
              action();
          }) {}
    ~Presser() { thread.join(); }
};

struct FrontEndTest : testing::Test {
    testsupport::TestEnvironment test;
    World shared;
    std::unique_ptr<host::FrontEnd> frontEnd;

    void SetUp() override {
        world = &shared;
        ClassRegistry::Register("FrontEndTestDelegate", [] { return std::make_shared<Delegate>(); });
        UIApplication::Launch({"hrclient"}, "", "FrontEndTestDelegate");
        frontEnd = std::make_unique<host::FrontEnd>(test.Env(), host::FrontEnd::Options{},
                                                    [this] { return shared.busy.load(); });
    }
    void TearDown() override {
        if (shared.worker.joinable()) shared.worker.join();
        world = nullptr;
    }
    std::string Step(const std::string& line) { return frontEnd->Perform(line).text; }
    static bool Has(const std::string& screen, const std::string& part) {
        return screen.find(part) != std::string::npos;
    }
};

}  // namespace

TEST_F(FrontEndTest, PrintsTheScreenWithMaskedSecretsAndDisabledButtons) {
    Step("type txtName alice");
    Step("type #txtSecret s3cret");
    const auto screen = Step("wait 0");
    EXPECT_TRUE(Has(screen, "screen \"Play\" [PlayScreen]\n")) << screen;
    EXPECT_TRUE(Has(screen, "text field #txtName \"alice\" placeholder \"Name\"\n")) << screen;
    EXPECT_TRUE(Has(screen, "\"\u2022\u2022\u2022\u2022\u2022\u2022\" (secure, editing)")) << screen;
    EXPECT_FALSE(Has(screen, "s3cret")) << screen;
    EXPECT_TRUE(Has(screen, "button #btnOff \"Off\" (disabled)")) << screen;
    EXPECT_TRUE(Has(screen, "tab \"Play\" index 0 (selected)")) << screen;
    EXPECT_FALSE(Has(screen, "(hidden)")) << screen;  // the hidden navigation bar is not seen
}

TEST_F(FrontEndTest, AfterTypingOnlyTheChangedLinesPrintAndAChangedScreenPrintsWhole) {
    const auto first = Step("wait 0");
    EXPECT_EQ(Step("type txtName alice"), "  text field #txtName \"alice\" placeholder \"Name\" (editing)\n");
    // Two lines change: the name field stops editing, the secret field starts.
    const auto secret = Step("type txtSecret ab");
    EXPECT_TRUE(Has(secret, "#txtName \"alice\" placeholder \"Name\"\n")) << secret;
    EXPECT_TRUE(Has(secret, "#txtSecret \"\u2022\u2022\" (secure, editing)\n")) << secret;
    EXPECT_FALSE(Has(secret, "screen")) << secret;
    EXPECT_EQ(Step("type txtSecret ab"), "the screen did not change\n");
    // An alert is up: the typed text shows with the whole screen it belongs to.
    Step("tap Ask");
    EXPECT_TRUE(Has(Step("type 7F3A"), "  text field \"7F3A\"")) << first;
    EXPECT_TRUE(Has(Step("button Cancel"), "screen \"Play\" [PlayScreen]"));
}

TEST_F(FrontEndTest, NotificationsShowWhenDueAndTheListIsByFireDate) {
    auto& loop = test.Loop();
    const auto now = test.Env().GetClock().Now();
    auto application = UIApplication::SharedApplication();
    for (const auto& [seconds, body] : {std::pair{90, "Later"}, std::pair{30, "Sooner"}}) {
        auto notification = std::make_shared<UILocalNotification>();
        notification->SetFireDate(now + std::chrono::seconds(seconds));
        notification->SetAlertBody(body);
        application->ScheduleLocalNotification(notification);
    }
    auto at = [&](int seconds) {
        return platform::TimeZone::Local().ToLocal(now + std::chrono::seconds(seconds)).ToString();
    };
    EXPECT_EQ(Step("notifications"),
              "2 scheduled local notifications:\n  " + at(30) + " \"Sooner\"\n  " + at(90) + " \"Later\"\n");
    const auto waited = Step("wait 60");
    EXPECT_EQ(waited.rfind("notification \"Sooner\" at " + at(30) + "\n", 0), 0u) << waited;
    EXPECT_EQ(shared.heard, std::vector<std::string>{"notification Sooner"});
    EXPECT_FALSE(Has(Step("wait 0"), "notification")) << "printed once";

    // Between commands a notice goes out at once.
    std::vector<std::string> notices;
    frontEnd->SetNoticeSink([&](const std::string& notice) { notices.push_back(notice); });
    loop.Advance(std::chrono::seconds(30));
    EXPECT_EQ(notices, std::vector<std::string>{"notification \"Later\" at " + at(90) + "\n"});
    EXPECT_EQ(Step("notifications"), "no local notification is scheduled\n");
}

TEST_F(FrontEndTest, WaitsForOutstandingCallsBeforePrinting) {
    const auto screen = Step("tap Send");
    EXPECT_TRUE(Has(screen, "label #lblStatus \"sent\"")) << screen;
    EXPECT_FALSE(shared.busy);
}

TEST_F(FrontEndTest, WaitMovesTheVirtualClock) {
    EXPECT_TRUE(Has(Step("tap btnLater"), "\"idle\""));
    EXPECT_TRUE(Has(Step("wait 1.5"), "\"idle\""));
    EXPECT_TRUE(Has(Step("wait 0.5"), "\"later\""));
}

TEST_F(FrontEndTest, TypesIntoTheAlertAndChoosesItsButtons) {
    auto screen = Step("tap Ask");
    EXPECT_EQ(screen.rfind("alert \"Code\" message \"Type the code\"", 0), 0u) << screen;
    Step("type 7F3A");
    EXPECT_TRUE(Has(Step("button OK"), "\"code 7F3A\"")) << screen;

    Step("tap Ask");
    Step("type 0 \"1 2\"");
    EXPECT_TRUE(Has(Step("button 1"), "\"code 1 2\""));
    Step("tap Ask");
    EXPECT_TRUE(Has(Step("button cancel"), "\"cancelled\""));  // any letter case
}

TEST_F(FrontEndTest, TypesIntoTheFieldBeingEdited) {
    Step("tap txtName");
    EXPECT_TRUE(Has(Step("type bob"), "text field #txtName \"bob\""));
    Step("return");
    EXPECT_EQ(Step("tap lblStatus"), Step("tap lblStatus"));  // a label takes a tap and nothing happens
}

TEST_F(FrontEndTest, ChoosesTabsByTitleAnyCaseOrByThePrintedIndex) {
    EXPECT_TRUE(Has(Step("tab Other"), "tab \"Other\" index 1 (selected)"));
    EXPECT_TRUE(Has(Step("tab 0"), "tab \"Play\" index 0 (selected)"));
    EXPECT_TRUE(Has(Step("tab other"), "tab \"Other\" index 1 (selected)"));
    EXPECT_EQ(Step("tab 2"), "error: the tab bar has no tab \"2\"\n");
}

TEST_F(FrontEndTest, SaysWhatAPersonCouldNotDo) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"tap Nothing", "error: nothing on the screen is called \"Nothing\"\n"},
        {"tap Off", "error: button #btnOff \"Off\" is disabled\n"},
        {"button OK", "error: no alert or sheet is on the screen\n"},
        {"type hello", "error: no field is being edited: name the field (type FIELD TEXT)\n"},
        {"back", "error: no back button is on the screen\n"},
        {"dance", "error: unknown command \"dance\" (try help)\n"},
        {"return", "error: no text field has the keyboard\n"},
    };
    for (const auto& [line, said] : cases) EXPECT_EQ(Step(line), said) << line;
}

TEST_F(FrontEndTest, TheEchoMasksWhatIsTypedIntoSecureFields) {
    EXPECT_EQ(frontEnd->Perform("type #txtSecret sécret").echo, "type \"txtSecret\" ••••••");
    EXPECT_EQ(frontEnd->Perform("type txtName  bob").echo, "type txtName  bob");
    Step("tap txtSecret");
    EXPECT_EQ(frontEnd->Perform("type \"a b\"").echo, "type •••");
    EXPECT_EQ(frontEnd->Perform("dance").echo, "dance");
    EXPECT_EQ(frontEnd->Perform("  # note").echo, "");
}

// The echo stands above the screen, which escapes what could act on the terminal: so does the
// echo, whether the line is a command, one it cannot read, or a secret's.
TEST_F(FrontEndTest, TheEchoEscapesControlCharacters) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"type txtName \"\x1b[31mred \x07\"", "type txtName \"\\x1b[31mred \\x07\""},
        {"tap \x1b]0;owned\x07", "tap \\x1b]0;owned\\x07"},
        {"da\x1b[2Jnce", "da\\x1b[2Jnce"},
        {"tap \"\u202eSend\"", "tap \"\\u202eSend\""},
        {"type #txtSecret pin\x07", "type \"txtSecret\" \u2022\u2022\u2022\u2022"},
        // A CR within a line is a control character like any other (a script's CR LF line end
        // is taken off as the line is read).
        {"type txtName \"Anna Maria\"\r", "type txtName \"Anna Maria\"\\r"},
        {"tap \"a\u2028b\" \xff", "tap \"a\\u2028b\" \\xff"},
    };
    for (const auto& [line, echo] : cases) EXPECT_EQ(frontEnd->Perform(line).echo, echo) << line;
}

TEST_F(FrontEndTest, HelpQuitAndForeground) {
    EXPECT_EQ(Step("help"), host::Command::HelpText());
    EXPECT_TRUE(frontEnd->Perform("quit").quit);
    EXPECT_EQ(Step("# nothing"), "");
    Step("foreground");
    EXPECT_EQ(shared.heard, std::vector<std::string>{"foreground"});
}

TEST_F(FrontEndTest, ASessionEchoesAScriptAndStopsTheLoopAtTheEnd) {
    std::istringstream script("# a walk\ntype txtName carol\n\ntap Send\nquit\ntap Ask\n");
    std::ostringstream out;
    host::TerminalSession session(test.Env(), *frontEnd, {.echo = true});
    bool launched = false;
    auto end = host::TerminalSession::End::ClientStopped;
    std::thread person([&] { end = session.Run(script, out, [&] { launched = true; }); });
    test.Loop().Run();
    person.join();

    EXPECT_TRUE(launched);
    EXPECT_EQ(end, host::TerminalSession::End::Quit);
    const auto text = out.str();
    const auto typed = text.find("> type txtName carol\n");
    const auto tapped = text.find("> tap Send\n");
    ASSERT_NE(typed, std::string::npos) << text;
    ASSERT_NE(tapped, std::string::npos) << text;
    EXPECT_LT(text.find("\"idle\""), typed);  // the first screen comes before any command
    EXPECT_NE(text.find("\"sent\"", tapped), std::string::npos) << text;
    EXPECT_EQ(text.find("# a walk"), std::string::npos);
    EXPECT_EQ(text.find("> quit"), text.rfind("> "));  // nothing after quit runs
}

// A script from an editor that ends its lines with CR LF, and saves a byte-order mark at its
// start as editors of other systems do, runs as one with LF alone.
TEST_F(FrontEndTest, AScriptWithCrLfLineEndsAndAByteOrderMarkRunsAsWritten) {
    std::istringstream script(
        "\xEF\xBB\xBFtype txtName \"Anna Maria\"\r\n# a walk\r\n\r\ntap \"Send\"\r\nquit\r\n");
    std::ostringstream out;
    host::TerminalSession session(test.Env(), *frontEnd, {.echo = true, .stopOnFailure = true});
    auto end = host::TerminalSession::End::ClientStopped;
    std::thread person([&] { end = session.Run(script, out, nullptr); });
    test.Loop().Run();
    person.join();
    EXPECT_EQ(end, host::TerminalSession::End::Quit) << session.Failure();
    const auto text = out.str();
    for (const char* part :
         {"> type txtName \"Anna Maria\"\n", "\"Anna Maria\"", "> tap \"Send\"\n", "\"sent\"", "> quit\n"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    EXPECT_EQ(text.find("\\r"), std::string::npos) << text;
}

TEST_F(FrontEndTest, ASessionEndsWhenAnExceptionEndsTheClient) {
    std::istringstream script("tap Break\ntap Send\n");
    std::ostringstream out;
    host::TerminalSession session(test.Env(), *frontEnd, {});
    auto end = host::TerminalSession::End::Quit;
    std::thread person([&] { end = session.Run(script, out, nullptr); });
    EXPECT_THROW(test.Loop().Run(), std::runtime_error);
    test.Loop().Stop();  // what the process entry's caller does once the loop has ended
    person.join();
    EXPECT_EQ(end, host::TerminalSession::End::ClientStopped);
    EXPECT_FALSE(shared.busy);
}

TEST_F(FrontEndTest, AScriptStopsAtTheFirstCommandThatFailsWithItsLineNumber) {
    std::istringstream script("# sign in\ntap Send\ntap Nothing\ntap Ask\n");
    std::ostringstream out;
    host::TerminalSession session(test.Env(), *frontEnd, {.echo = true, .stopOnFailure = true});
    auto end = host::TerminalSession::End::Quit;
    std::thread person([&] { end = session.Run(script, out, nullptr); });
    test.Loop().Run();
    person.join();
    EXPECT_EQ(end, host::TerminalSession::End::CommandFailed);
    EXPECT_EQ(session.FailedLine(), 3u);
    EXPECT_EQ(session.Failure(), "nothing on the screen is called \"Nothing\"");
    EXPECT_EQ(out.str().find("> tap Ask"), std::string::npos) << out.str();
}

// A line past the bound is refused by its number: a script stops there, piped lines go on.
struct LongLineTest : FrontEndTest, testing::WithParamInterface<bool> {};

TEST_P(LongLineTest, ALineLongerThanTheBoundIsRefusedByItsNumber) {
    const bool script = GetParam();
    const std::string tooLong = "type txtName " + std::string(host::LineInput::MaxLineBytes, 'x');
    std::istringstream lines("tap Send\n" + tooLong + "\ntype txtName dora\n");
    std::ostringstream out;
    host::TerminalSession session(test.Env(), *frontEnd, {.echo = true, .stopOnFailure = script});
    auto end = host::TerminalSession::End::Quit;
    std::thread person([&] { end = session.Run(lines, out, nullptr); });
    test.Loop().Run();
    person.join();
    const auto text = out.str();
    EXPECT_NE(text.find("error: line 2 is longer than 1048576 bytes: it was not read\n"), std::string::npos)
        << text.substr(0, 2000);
    EXPECT_EQ(text.find("xxxx"), std::string::npos) << "nothing of the line is run";
    if (script) {
        EXPECT_EQ(end, host::TerminalSession::End::CommandFailed);
        EXPECT_EQ(session.FailedLine(), 2u);
        EXPECT_EQ(session.Failure(), "the line is longer than 1048576 bytes: it was not read");
        EXPECT_EQ(text.find("dora"), std::string::npos) << text;
    } else {
        EXPECT_EQ(end, host::TerminalSession::End::EndOfInput);
        EXPECT_NE(text.find("\"dora\""), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(ScriptAndPipe, LongLineTest, testing::Bool());

// A long text goes into a field in one step, at a small multiple of its size.
TEST_F(FrontEndTest, TypingALongTextCostsAFewTimesItsSize) {
    const std::string text(host::LineInput::MaxLineBytes - 20, 'x');
    const double cost = testsupport::HeapByteCost();
    testsupport::PeakMemory memory;
    const auto screen = Step("type txtName " + text);
    EXPECT_TRUE(Has(screen, "text field #txtName \"xxxx")) << screen.substr(0, 200);
    EXPECT_LT(memory.GrowthBytes(), cost * 16 * text.size());
}

TEST_F(FrontEndTest, ASessionEndsAtTheEndOfItsInput) {
    std::istringstream script("type txtName dora");
    std::ostringstream out;
    host::TerminalSession session(test.Env(), *frontEnd, {});
    auto end = host::TerminalSession::End::Quit;
    std::thread person([&] { end = session.Run(script, out, nullptr); });
    test.Loop().Run();
    person.join();
    EXPECT_EQ(end, host::TerminalSession::End::EndOfInput);
    EXPECT_NE(out.str().find("\"dora\""), std::string::npos);
}

TEST_F(FrontEndTest, LocateSetsThePositionAndScanNeedsAnOpenCamera) {
    Step("locate 31.2304 121.4737 25");
    auto fix = platform::PositionSource::Current().Fix();
    ASSERT_TRUE(fix);
    EXPECT_EQ(fix->Coordinate, (platform::CLLocationCoordinate2D{31.2304, 121.4737}));
    EXPECT_EQ(fix->HorizontalAccuracy, 25);
    Step("locate off");
    EXPECT_FALSE(platform::PositionSource::Current().Fix());
    for (const char* line : {"locate 91 10", "locate 10 east", "locate 10 10 -1", "locate", "scan"})
        EXPECT_EQ(Step(line).rfind("error: ", 0), 0u) << line;
    EXPECT_EQ(Step("scan code.png"), "error: the camera is off: open the scanner first\n");
    EXPECT_TRUE(Has(Step("help"), "locate LAT LON [ACCURACY]"));
}

TEST_F(FrontEndTest, AnInterruptEndsTheWaitOfTheCommandAndPrintsTheScreenAsItStands) {
    std::string screen;
    {
        Presser ctrlC([&] { return shared.busy.load(); }, [&] { frontEnd->Interrupt(); });
        screen = Step("tap Stuck");
    }
    EXPECT_EQ(screen.rfind("interrupted: the screen as it stands\nscreen ", 0), 0u) << screen;
    shared.busy = false;
    EXPECT_FALSE(Has(Step("wait 0"), "interrupted")) << "the next command waits as ever";
}

TEST_F(FrontEndTest, CtrlCAtATerminalDropsTheLineOrStopsTheWaitAndTheSessionGoesOn) {
    TypedLines typed;
    typed.lines = {"tap Stuck", "tap Send"};
    std::ostringstream out;
    host::TerminalSession session(test.Env(), *frontEnd, {});
    typed.beforeEachRead = [&] {
        session.Signal(SIGINT);                    // at the prompt
        if (typed.next == 1) shared.busy = false;  // the stuck call is over once it was left
    };
    auto end = host::TerminalSession::End::Quit;
    std::thread person([&] { end = session.Run(typed, out, nullptr); });
    {
        Presser ctrlC([&] { return shared.busy.load(); }, [&] { session.Signal(SIGINT); });
        test.Loop().Run();
    }
    person.join();
    EXPECT_EQ(end, host::TerminalSession::End::EndOfInput);
    EXPECT_TRUE(Has(out.str(), "\"sent\"")) << out.str();
    EXPECT_TRUE(Has(out.str(), "interrupted: the screen as it stands")) << out.str();
    EXPECT_EQ(typed.abandoned, 3) << "at each of the three prompts";
}

TEST_F(FrontEndTest, CtrlCLeavesACommandWhoseCallHoldsTheMainThreadAndItFinishesByItself) {
    TypedLines typed;
    typed.lines = {"tap Hold", "tap Send"};
    std::ostringstream out;
    // The call holds the main thread: no grace lets the command print its screen itself.
    host::TerminalSession session(test.Env(), *frontEnd, {.interruptGrace = 0ms});
    bool printedWhileHeld = false;
    typed.beforeEachRead = [&] {
        if (typed.next != 1) return;
        // The person is back at the prompt: the screen came while the call still holds.
        std::lock_guard lock(shared.holdMutex);
        printedWhileHeld = shared.holding && Has(out.str(), "interrupted: the screen as it stands\nscreen ");
        shared.released = true;
        shared.holdChanged.notify_all();
    };
    auto end = host::TerminalSession::End::Quit;
    std::thread person([&] { end = session.Run(typed, out, nullptr); });
    std::thread ctrlC([&] {
        std::unique_lock lock(shared.holdMutex);
        shared.holdChanged.wait(lock, [&] { return shared.holding || shared.released; });
        lock.unlock();
        session.Signal(SIGINT);
    });
    test.Loop().Run();
    ctrlC.join();
    person.join();
    EXPECT_TRUE(printedWhileHeld) << out.str();
    // What the command showed in the end is not lost, and it is labelled by what happened to
    // it: it finished, and its wait for the client to settle was not cut short.
    EXPECT_TRUE(Has(out.str(), "finished: tap Hold\nscreen ")) << out.str();
    EXPECT_EQ(out.str().find("interrupted: the screen as it stands"),
              out.str().rfind("interrupted: the screen as it stands"))
        << out.str();
    EXPECT_EQ(end, host::TerminalSession::End::EndOfInput);
    EXPECT_TRUE(Has(out.str(), "\"sent\"")) << "the next command ran after the held one: " << out.str();
}

TEST_F(FrontEndTest, ATerminalSignalEndsTheSessionAfterTheCommandItInterrupted) {
    {
        const int signal = SIGTERM;
        std::istringstream script("tap Stuck\ntap Send\n");
        std::ostringstream out;
        host::TerminalSession session(test.Env(), *frontEnd, {.echo = true});
        auto end = host::TerminalSession::End::Quit;
        std::thread person([&] { end = session.Run(script, out, nullptr); });
        {
            Presser kill([&] { return shared.busy.load(); }, [&] { session.Signal(signal); });
            test.Loop().Run();
        }
        person.join();
        shared.busy = false;
        EXPECT_EQ(end, host::TerminalSession::End::Signalled) << signal;
        EXPECT_EQ(session.EndingSignal(), signal);
        EXPECT_TRUE(Has(out.str(), "> tap Stuck\ninterrupted")) << out.str();
        EXPECT_FALSE(Has(out.str(), "> tap Send")) << out.str();
    }
}

TEST_F(FrontEndTest, APageThatNeverFinishesHoldsACommandOnlyForThePageTimeout) {
    testsupport::LoopbackServer server{8, std::chrono::seconds(1)};
    server.ReplyWith(
        {200, "<title>Late</title><p>At last</p>", "text/html; charset=utf-8", 0, {{"Connection", "close"}}});
    server.HoldReplies(true);  // the page's reply does not come until released
    auto webView = std::make_shared<UIWebView>(CGRect(0, 300, 320, 100));
    UIApplication::SharedApplication()->KeyWindow()->AddSubview(webView);
    webView->LoadRequest(NSUrlRequest(NSUrl::FromString(server.Url("/late"))));
    host::FrontEnd quick(test.Env(), {.pageTimeout = 200ms}, [this] { return shared.busy.load(); });

    const auto waiting = quick.Perform("wait 0").text;
    EXPECT_TRUE(Has(waiting, "web view")) << waiting;
    EXPECT_TRUE(Has(waiting, "(loading)\n")) << waiting;
    server.HoldReplies(false);
    server.Release();
    ASSERT_TRUE(test.Loop().RunUntil([&] { return webView->PageLoading() == false; }, 30s));
    const auto loaded = quick.Perform("wait 0").text;
    EXPECT_TRUE(Has(loaded, "text \"At last\"")) << loaded;
    EXPECT_FALSE(Has(loaded, "(loading)")) << loaded;
    webView->RemoveFromSuperview();
}

// A type line that does not read (a password with blanks left unquoted, a quote left open) may
// hold a secret: its echo masks everything after the field, whatever the field is.
TEST_F(FrontEndTest, TheEchoOfATypeLineThatDoesNotReadShowsNoSecret) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"type txtSecret s3cret extra words",
         "type txtSecret \u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"
         "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"},
        {"type txtSecret \"s3cret", "type txtSecret \u2022\u2022\u2022\u2022\u2022\u2022\u2022"},
        {"type \"s3cret words",
         "type \u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"},
        {"TYPE txtName s3cret \"x\"y",
         "type txtName \u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"},
        {"type s3cret\"", "type \u2022\u2022\u2022\u2022\u2022\u2022\u2022"},
        // Into the field being edited: the first word is the secret's, not a field's.
        {"type s3cret extra words",
         "type \u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"
         "\u2022\u2022\u2022\u2022\u2022\u2022"},
    };
    for (const auto& [line, echo] : cases) {
        const auto outcome = frontEnd->Perform(line);
        EXPECT_TRUE(outcome.failed) << line;
        EXPECT_EQ(outcome.echo, echo) << line;
        EXPECT_EQ(frontEnd->Echo(line), echo) << line;
        for (const auto& said : {outcome.echo, outcome.text, outcome.error})
            EXPECT_EQ(said.find("s3cret"), std::string::npos) << said;
    }
    // Two words into the secure field being edited read as a field and a text: the first names
    // nothing, so both may be the secret's.
    Step("tap txtSecret");
    const auto outcome = frontEnd->Perform("type s3cret two");
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.echo, "type \u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022");
    for (const auto& said : {outcome.echo, outcome.text, outcome.error})
        EXPECT_EQ(said.find("s3cret"), std::string::npos) << said;
}

// In a script the echo stands above the command before it runs, so a long one shows what it is.
TEST_F(FrontEndTest, AScriptsEchoComesBeforeItsCommandRuns) {
    std::istringstream script("tap Peek\n");
    std::ostringstream out;
    shared.out = &out;
    host::TerminalSession session(test.Env(), *frontEnd, {.echo = true});
    std::thread person([&] { session.Run(script, out, nullptr); });
    test.Loop().Run();
    person.join();
    shared.out = nullptr;
    EXPECT_TRUE(shared.echoedBefore) << out.str();
}

// SIGTERM while a call holds the main thread ends the session after the command, and the screen
// is labelled by what happened to it: the call finished and the client settled, nothing was cut.
TEST_F(FrontEndTest, ASignalDuringAHeldCallLabelsTheScreenByWhatHappened) {
    std::istringstream script("tap Hold\ntap Send\n");
    std::ostringstream out;
    host::TerminalSession session(test.Env(), *frontEnd, {.echo = true});
    auto end = host::TerminalSession::End::Quit;
    std::thread person([&] { end = session.Run(script, out, nullptr); });
    std::thread term([&] {
        std::unique_lock lock(shared.holdMutex);
        shared.holdChanged.wait(lock, [&] { return shared.holding; });
        lock.unlock();
        session.Signal(SIGTERM);
        lock.lock();
        shared.released = true;
        shared.holdChanged.notify_all();
    });
    test.Loop().Run();
    term.join();
    person.join();
    EXPECT_EQ(end, host::TerminalSession::End::Signalled);
    EXPECT_TRUE(Has(out.str(), "> tap Hold\nscreen \"Play\"")) << out.str();
    EXPECT_FALSE(Has(out.str(), "interrupted")) << out.str();
    EXPECT_FALSE(Has(out.str(), "> tap Send")) << out.str();
}

// A command the person left whose step never ran (the client stopped first) keeps no later
// command waiting: the session ends as the client did.
TEST_F(FrontEndTest, ALeftCommandThatNeverRanEndsTheSessionAsTheClientDid) {
    TypedLines typed;
    typed.lines = {"tap Send", "tap Send"};
    std::ostringstream out;
    host::TerminalSession session(test.Env(), *frontEnd, {.interruptGrace = 0ms});
    std::atomic<bool> blocking{false}, unblock{false}, left{false}, stopped{false};
    typed.beforeEachRead = [&] {
        if (typed.next == 0) {
            // The main thread busy outside any command (a call of the client's own).
            test.Loop().Post([&] {
                blocking = true;
                while (!unblock) std::this_thread::yield();
            });
            while (!blocking) std::this_thread::yield();
        } else if (typed.next == 1) {
            // Back at the prompt: the first command was left unrun. The client stops meanwhile.
            left = true;
            while (!stopped) std::this_thread::yield();
        }
    };
    auto end = host::TerminalSession::End::Quit;
    std::thread person([&] { end = session.Run(typed, out, nullptr); });
    std::thread ctrlC([&] {
        while (!blocking) std::this_thread::yield();
        while (!left) {
            session.Signal(SIGINT);
            std::this_thread::yield();
        }
        test.Loop().Stop();
        unblock = true;
        stopped = true;
    });
    test.Loop().Run();
    ctrlC.join();
    person.join();
    EXPECT_EQ(end, host::TerminalSession::End::ClientStopped) << out.str();
}

TEST_F(FrontEndTest, OpenNamesTheScreensItTakes) {
    ClassRegistry::Register("FrontEndTestScreen", [] { return std::make_shared<PlayScreen>(); });
    const auto said = Step("open NoSuchScreen");
    EXPECT_EQ(said.rfind("error: no screen is exported as \"NoSuchScreen\"; the screens are ", 0), 0u)
        << said;
    EXPECT_TRUE(Has(said, "FrontEndTestScreen")) << said;
    EXPECT_FALSE(Has(said, "FrontEndTestDelegate")) << "a delegate is no screen: " << said;
}

// `open` never leaves the person where no way leads back: a screen opened over one that hides
// the navigation bar gets the bar, and a screen that needs what is not there yet is not opened.
TEST_F(FrontEndTest, AnOpenedScreenHasAWayBackOrIsNotOpened) {
    ClassRegistry::Register("FrontEndTestScreen", [] { return std::make_shared<PlayScreen>(); });
    const auto opened = Step("open FrontEndTestScreen");
    EXPECT_TRUE(Has(opened, "back button")) << opened;
    const auto back = Step("back");
    EXPECT_FALSE(Has(back, "error")) << back;
    EXPECT_FALSE(Has(back, "back button")) << back;

    frontEnd->SetScreenNeeds(
        [](const UIViewController&) { return std::string("needs a test: sign in first"); });
    const auto refused = frontEnd->Perform("open FrontEndTestScreen");
    EXPECT_TRUE(refused.failed);
    EXPECT_EQ(refused.error, "\"FrontEndTestScreen\" needs a test: sign in first");
    EXPECT_FALSE(Has(refused.text, "back button")) << refused.text;
}
