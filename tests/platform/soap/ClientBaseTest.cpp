/*
 * Tests the SOAP client from a generated-style service client down to the bytes a loopback server
 * receives. A call builds an envelope, posts it through the runtime's engine, and ends in a
 * completion event that carries either results or an error. Completions normally run on worker
 * threads, so the tests wait on Outcomes or a Signal before reading what a handler stored. The
 * server can hold its replies back, which keeps calls in flight while closing, shutdown, ownership
 * and counting are examined. Failures of the exchange itself are covered by one table of cases
 * that share a test body.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Console.h"
#include "platform/soap/AsyncResult.h"
#include "platform/soap/ClientBase.h"
#include "platform/soap/SoapEnvelope.h"
#include "platform/soap/SoapRuntime.h"
#include "tests/app/ConsoleLines.h"
#include "tests/platform/soap/SoapTestSupport.h"
#include "tests/platform/soap/TestServiceClient.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/SoapReplies.h"
#include "tests/support/TestEnvironment.h"

namespace {

using namespace std::chrono_literals;
using apptest::ConsoleLines;
using platform::BasicHttpBinding;
using platform::CommunicationErrorKind;
using platform::EndpointAddress;
using platform::InvokeAsyncCompletedEventArgs;
using platform::SoapValue;
using soaptest::KindOf;
using soaptest::Outcomes;
using soaptest::TestServiceClient;
using testsupport::CannedReply;
using testsupport::LoopbackServer;
using testsupport::SoapReplies;

CannedReply EchoReply(const std::optional<std::string>& value) {
    return CannedReply{200, SoapReplies::Result(soaptest::Ns, "Echo", value)};
}

// Answers Echo with its first argument.
CannedReply EchoFirst(const testsupport::RecordedRequest& request) {
    // Echoing the argument lets a test tell which call a reply belongs to when several are under
    // way.
    return EchoReply(testsupport::ElementText(request.Body, "first"));
}

// Builds clients for the loopback server and gathers their completions. Outcomes from both
// operations share one list, so a test waits for a number of completions whichever operation was
// called.
class ClientBaseTest : public testing::Test {
  protected:
    std::shared_ptr<TestServiceClient> MakeClient(const BasicHttpBinding& binding = {}) {
        return std::make_shared<TestServiceClient>(binding, EndpointAddress(server.Url()));
    }
    std::shared_ptr<TestServiceClient> MakeClient(const std::string& address,
                                                  const BasicHttpBinding& binding = {}) {
        return std::make_shared<TestServiceClient>(binding, EndpointAddress(address));
    }
    // The handlers refer to the fixture. Subscribing comes before the call in these tests, since a
    // completion with no subscriber is lost.
    void Collect(TestServiceClient& client) {
        client.EchoCompleted.Subscribe(
            [this](TestServiceClient&, const InvokeAsyncCompletedEventArgs& e) { outcomes.Add(e); });
        client.FlagCompleted.Subscribe(
            [this](TestServiceClient&, const InvokeAsyncCompletedEventArgs& e) { outcomes.Add(e); });
    }

    // Both outlive the environment, whose end closes the client's connections and runs the
    // completions still outstanding.
    Outcomes outcomes;
    LoopbackServer server{64};
    testsupport::TestEnvironment env;
};

TEST_F(ClientBaseTest, PostsTheEnvelopeWithContentTypeAndQuotedAction) {
    // The reply is set before the call goes out, because the request may reach the server at once.
    server.ReplyWith(EchoReply("back"));
    auto client = MakeClient();
    Collect(*client);
    client->EchoAsync(std::string("one"), std::monostate{});
    ASSERT_TRUE(outcomes.WaitFor(1));

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Method, "POST");
    EXPECT_EQ(requests[0].Path, "/service");
    EXPECT_EQ(requests[0].ContentType, "text/xml; charset=utf-8");
    // The quotation marks are part of the header's value, as SOAP 1.1 asks for.
    EXPECT_EQ(requests[0].SoapAction, "\"http://example.test/svc/ITestService/Echo\"");
    // The same builder and arguments produce the expected body, so the comparison is about what
    // travels over the wire, not about the envelope's wording.
    EXPECT_EQ(requests[0].Body, platform::SoapEnvelope::BuildRequest(
                                    soaptest::Ns, soaptest::ITestService::Contract()->Operation("Echo"),
                                    {std::string("one"), std::monostate{}}));
    // With an Expect header the client could pause for an interim answer before sending its body.
    EXPECT_EQ(requests[0].Headers.count("Expect"), 0u);

    auto outcome = outcomes.First();
    EXPECT_FALSE(outcome.error);
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_EQ(outcome.results, platform::ObjectArray{std::string("back")});
}

TEST_F(ClientBaseTest, ATextXmlCannotCarryFailsItsCallBeforeAnythingIsSent) {
    server.SetResponder(EchoFirst);
    auto client = MakeClient();
    Collect(*client);
    // Starts capturing before the call, so the failure's line cannot slip past.
    ConsoleLines console;
    // The hex escape stops at the bracket, which is no hex digit, so the text begins with the
    // single character U+001B at byte 0.
    client->EchoAsync(std::string("\x1B[2J"), std::string("b"));
    ASSERT_TRUE(outcomes.WaitFor(1));
    // The console names the call, the parameter and the character.
    EXPECT_EQ(console.Lines(),
              std::vector<std::string>{"The service call Echo failed: The text of Echo's first "
                                       "holds the character U+001B, which XML 1.0 cannot carry, "
                                       "at byte 0: the request was not sent"});
    EXPECT_NE(soaptest::MessageOf(outcomes.First().error).find("U+001B"), std::string::npos)
        << soaptest::MessageOf(outcomes.First().error);
    // Checked after the completion has arrived, when nothing is left that could still send.
    EXPECT_TRUE(server.Requests().empty());
    // Only that call: the next one goes out, its carriage return intact.
    client->EchoAsync(std::string("a\r\nb"), std::string("b"));
    ASSERT_TRUE(outcomes.WaitFor(2));
    EXPECT_FALSE(outcomes.List().at(1).error);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // An XML parser turns a literal carriage return and line feed into one line feed, so the text
    // survives parsing only if the carriage return was written as a character reference.
    EXPECT_EQ(testsupport::ElementText(requests[0].Body, "first"), "a\r\nb");
}

TEST_F(ClientBaseTest, CompletesOnAWorkerNeitherTheCallerNorTheIoThread) {
    server.ReplyWith(EchoReply("x"));
    auto client = MakeClient();
    auto engine = platform::SoapRuntime::CurrentEngine();
    // Both start at the opposite of what is expected, so a handler that never ran could not pass.
    std::atomic<bool> onWorker{false}, onIo{true};
    client->EchoCompleted.Subscribe([&](TestServiceClient&, const InvokeAsyncCompletedEventArgs& e) {
        onWorker = engine->IsWorkerThread();
        onIo = engine->IsIoThread();
        // Added last: the waiting test wakes only after both flags have been stored.
        outcomes.Add(e);
    });
    client->EchoAsync(std::string("a"), std::string("b"));
    ASSERT_TRUE(outcomes.WaitFor(1));
    EXPECT_NE(outcomes.First().thread, std::this_thread::get_id());
    EXPECT_TRUE(onWorker);
    EXPECT_FALSE(onIo);
}

TEST_F(ClientBaseTest, UserStateTravelsToTheCompletionAndIsEmptyWithoutOne) {
    server.ReplyWith(EchoReply("x"));
    auto client = MakeClient();
    Collect(*client);
    client->EchoAsync(std::string("a"), std::string("b"), std::string("mine"));
    // Waiting between the two calls fixes the order of the list: first the call with a state, then
    // the one without.
    ASSERT_TRUE(outcomes.WaitFor(1));
    client->EchoAsync(std::string("a"), std::string("b"));
    ASSERT_TRUE(outcomes.WaitFor(2));
    auto list = outcomes.List();
    EXPECT_EQ(std::any_cast<std::string>(list[0].state), "mine");
    EXPECT_FALSE(list[1].state.has_value());
}

TEST_F(ClientBaseTest, BooleanResultArrivesBoxed) {
    server.ReplyWith(CannedReply{200, SoapReplies::Result(soaptest::Ns, "Flag", "true")});
    auto client = MakeClient();
    Collect(*client);
    // Sends false while the server answers true, so a client that merely handed back its argument
    // would be noticed.
    client->FlagAsync(false);
    ASSERT_TRUE(outcomes.WaitFor(1));
    EXPECT_EQ(outcomes.First().results, platform::ObjectArray{true});
    EXPECT_EQ(testsupport::ElementText(server.Requests()[0].Body, "value"), "false");
}

// Every way an exchange can fail ends as the call's error, with its cause.
struct FailureCase {
    // Names the generated test, so it must be unique and made of letters, digits or underscores.
    // It also picks the operation: WrongResultType calls Flag, the other cases call Echo.
    const char* name;
    // Runs before the client is made, so its changes to the binding count. Null leaves server and
    // binding as they are.
    std::function<void(LoopbackServer&, BasicHttpBinding&)> arrange;
    std::function<std::string(LoopbackServer&)> address;  // empty: the server's
    CommunicationErrorKind kind;
    // Looked for in the error's own message, which may quote the server, unlike the console line.
    const char* messagePart;
    // The call's one console line starts "The service call Echo failed: " and holds this;
    // what the server wrote (a fault's or a status line's text, a body) stays out of it.
    const char* said;
};

class ClientFailureTest : public ClientBaseTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(ClientFailureTest, EndsAsTheCallsError) {
    const auto& c = GetParam();
    BasicHttpBinding binding;
    // The server's reply and the binding have to be in place before the client is built and the
    // call is sent.
    if (c.arrange) c.arrange(server, binding);
    testsupport::RefusingPort refusing;
    std::string address = c.address ? c.address(server) : server.Url();
    // The port is known only at run time, so the table holds the word refused and the real address
    // is put in here.
    if (address == "refused") address = "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/service";
    auto client = MakeClient(address, binding);
    Collect(*client);
    ConsoleLines console;
    if (std::string(c.name) == "WrongResultType") {
        client->FlagAsync(true);
    } else {
        client->EchoAsync(std::string("a"), std::string("b"));
    }
    ASSERT_TRUE(outcomes.WaitFor(1));
    // In the Timeout case the server is still sitting on its reply; it is let go once the client
    // has given up.
    server.Release();
    auto outcome = outcomes.First();
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(KindOf(outcome.error), c.kind) << soaptest::MessageOf(outcome.error);
    EXPECT_NE(soaptest::MessageOf(outcome.error).find(c.messagePart), std::string::npos)
        << soaptest::MessageOf(outcome.error);
    EXPECT_TRUE(outcome.results.empty());
    const auto lines = console.Lines();
    // A failed call writes exactly one line, neither silence nor a repeat from another layer.
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    const std::string operation = std::string(c.name) == "WrongResultType" ? "Flag" : "Echo";
    EXPECT_TRUE(lines[0].starts_with("The service call " + operation + " failed: ")) << lines[0];
    EXPECT_NE(lines[0].find(c.said), std::string::npos) << lines[0];
    // These are pieces of what the cases serve, together with the wording for status 404. Each
    // case is tested against all of them.
    for (const char* served : {"Login service is down", "Not Found", "gone", "secret"})
        EXPECT_EQ(lines[0].find(served), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClientFailureTest,
    testing::Values(
        FailureCase{"Refused", nullptr, [](LoopbackServer&) { return std::string("refused"); },
                    CommunicationErrorKind::ConnectionFailed, "connect", "Could not connect to the service"},
        // A label over 63 characters fails in the resolver itself: no query leaves the machine.
        FailureCase{"UnknownHost", nullptr,
                    [](LoopbackServer&) { return "http://" + std::string(64, 'h') + ".invalid/service"; },
                    CommunicationErrorKind::HostNotFound, "not found", "host was not found"},
        FailureCase{"Timeout",
                    [](LoopbackServer& s, BasicHttpBinding& b) {
                        // A reply that is held for good leaves the 300 ms time-out as the only way
                        // for the call to end.
                        s.HoldReplies(true);
                        b.SetSendTimeout(300ms);
                    },
                    nullptr, CommunicationErrorKind::Timeout, "in time", "did not answer in time"},
        FailureCase{
            "FaultWithStatus500",
            [](LoopbackServer& s, BasicHttpBinding&) {
                // A readable fault takes precedence over the HTTP status: the kind is Fault
                // although the status is 500.
                s.ReplyWith(CannedReply{500, SoapReplies::Fault("s:Server", "Login service is down")});
            },
            nullptr, CommunicationErrorKind::Fault, "Login service is down",
            "a SOAP fault (HTTP status 500)"},
        FailureCase{"StatusWithoutFault",
                    [](LoopbackServer& s, BasicHttpBinding&) {
                        // The page is not a SOAP fault, so the status itself becomes the error.
                        s.ReplyWith(CannedReply{404, "<html>gone</html>", "text/html"});
                    },
                    nullptr, CommunicationErrorKind::HttpStatus, "404 (Not Found)",
                    "answered with HTTP status 404"},
        FailureCase{"MalformedXml",
                    [](LoopbackServer& s, BasicHttpBinding&) {
                        // The element b is never closed, so parsing fails although the status is
                        // 200.
                        s.ReplyWith(CannedReply{200, "<a><b></a>"});
                    },
                    nullptr, CommunicationErrorKind::MalformedReply, "not well-formed",
                    "not well-formed XML"},
        FailureCase{"MissingResult",
                    [](LoopbackServer& s, BasicHttpBinding&) {
                        // The response element is there but holds no result, which is kept apart
                        // from a result of the wrong type.
                        s.ReplyWith(CannedReply{200, SoapReplies::Empty(soaptest::Ns, "Echo")});
                    },
                    nullptr, CommunicationErrorKind::MissingResult, "EchoResult", "no EchoResult element"},
        FailureCase{"WrongResultType",
                    [](LoopbackServer& s, BasicHttpBinding&) {
                        // The word is sound XML text but no XML boolean, so the failure comes from
                        // converting the result.
                        s.ReplyWith(CannedReply{200, SoapReplies::Result(soaptest::Ns, "Flag", "perhaps")});
                    },
                    nullptr, CommunicationErrorKind::WrongResultType, "not a boolean",
                    "Flag is not a boolean"},
        FailureCase{"EmptyBody",
                    [](LoopbackServer& s, BasicHttpBinding&) {
                        // A successful status with nothing in the body is treated as a malformed
                        // reply, not as an empty result.
                        s.ReplyWith(CannedReply{200, ""});
                    },
                    nullptr, CommunicationErrorKind::MalformedReply, "not well-formed",
                    "not well-formed XML"},
        FailureCase{"NotXml",
                    [](LoopbackServer& s, BasicHttpBinding&) {
                        s.ReplyWith(CannedReply{200, "secret: gone", "text/plain"});
                    },
                    nullptr, CommunicationErrorKind::MalformedReply, "not well-formed",
                    "not well-formed XML"},
        FailureCase{
            "MarkupInTheResult",
            [](LoopbackServer& s, BasicHttpBinding&) {
                // The result element is present but contains markup where Echo expects plain text.
                s.ReplyWith(CannedReply{
                    200, SoapReplies::Envelope("<EchoResponse xmlns=\"" + std::string(soaptest::Ns) +
                                               "\"><EchoResult><a>secret</a></EchoResult></EchoResponse>")});
            },
            nullptr, CommunicationErrorKind::WrongResultType, "not a text", "Echo is not a text"},
        FailureCase{"AnotherElementInPlaceOfTheResult",
                    [](LoopbackServer& s, BasicHttpBinding&) {
                        // The wrapper is right and its child is not, so the result is reported as
                        // absent instead of being taken from whatever element comes first.
                        s.ReplyWith(CannedReply{
                            200, SoapReplies::Envelope("<EchoResponse xmlns=\"" + std::string(soaptest::Ns) +
                                                       "\"><secret>x</secret></EchoResponse>")});
                    },
                    nullptr, CommunicationErrorKind::MissingResult, "EchoResult", "no EchoResult element"},
        FailureCase{"TooLargeWithLength",
                    [](LoopbackServer& s, BasicHttpBinding& b) {
                        b.SetMaxReceivedMessageSize(1024);
                        // The 2048 characters alone exceed the 1024 bytes allowed, before the
                        // envelope around them is counted.
                        s.ReplyWith(EchoReply(std::string(2048, 'x')));
                    },
                    nullptr, CommunicationErrorKind::ReplyTooLarge, "1024 bytes",
                    "over the limit of 1024 bytes"},
        FailureCase{"TooLargeChunked",
                    [](LoopbackServer& s, BasicHttpBinding& b) {
                        b.SetMaxReceivedMessageSize(1024);
                        // The text is just 3 bytes long, so it is the last field, 8192, that takes
                        // this reply past 1024 bytes.
                        s.ReplyWith(CannedReply{200, "<x>", "text/xml", 8192});
                    },
                    nullptr, CommunicationErrorKind::ReplyTooLarge, "1024 bytes",
                    "over the limit of 1024 bytes"},
        FailureCase{"NotAUrl", nullptr, [](LoopbackServer&) { return std::string("not a url"); },
                    CommunicationErrorKind::InvalidAddress, "not a url", "not an absolute http"},
        FailureCase{"Relative", nullptr, [](LoopbackServer&) { return std::string("/HrService.svc"); },
                    CommunicationErrorKind::InvalidAddress, "absolute", "not an absolute http"},
        FailureCase{"OtherScheme", nullptr, [](LoopbackServer&) { return std::string("file:///etc/passwd"); },
                    CommunicationErrorKind::InvalidAddress, "file:///etc/passwd", "not an absolute http"},
        FailureCase{"Empty", nullptr, [](LoopbackServer&) { return std::string(); },
                    CommunicationErrorKind::InvalidAddress, "absolute", "not an absolute http"},
        FailureCase{"Blanks", nullptr, [](LoopbackServer& s) { return " " + s.Url() + " "; },
                    CommunicationErrorKind::InvalidAddress, "absolute", "not an absolute http"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(ClientBaseTest, DefaultLimitStopsAReplyJustOver64MiB) {
    // The last field equals the limit itself, and the 3 bytes of the opening tag push the reply
    // over it.
    server.ReplyWith(CannedReply{200, "<x>", "text/xml", BasicHttpBinding::DefaultMaxReceivedMessageSize});
    // Only the size limit is under test: a slow sanitizer build on a busy machine must not
    // reach the exchange time-out first.
    BasicHttpBinding binding;
    binding.SetSendTimeout(std::chrono::minutes(5));
    auto client = MakeClient(binding);
    Collect(*client);
    client->EchoAsync(std::string("a"), std::string("b"));
    ASSERT_TRUE(outcomes.WaitFor(1, std::chrono::minutes(5)));  // 64 MiB through a sanitizer build
    EXPECT_EQ(KindOf(outcomes.First().error), CommunicationErrorKind::ReplyTooLarge);
}

TEST_F(ClientBaseTest, SeveralOutstandingCallsReachEverySubscriberAsOften) {
    server.SetResponder(EchoFirst);
    // Holding the replies keeps all five calls outstanding at the same moment.
    server.HoldReplies(true);
    auto client = MakeClient();
    // Completions may run on several workers at once, so this guards both lists.
    std::mutex mutex;
    std::vector<std::string> first, second;
    testsupport::Signal done;
    // Makes a handler bound to one of the two lists. The inner function keeps referring to that
    // vector, which lives to the end of the test.
    auto recordInto = [&](std::vector<std::string>& list) {
        return [&](TestServiceClient&, const InvokeAsyncCompletedEventArgs& e) {
            std::lock_guard lock(mutex);
            // Each completion keeps its own record: the state matches the result.
            EXPECT_EQ(std::any_cast<std::string>(e.UserState()),
                      *platform::SoapValueAsText(e.Results().at(0)));
            list.push_back(std::any_cast<std::string>(e.UserState()));
        };
    };
    auto firstHandler = recordInto(first);
    client->EchoCompleted.Subscribe(firstHandler);
    client->EchoCompleted.Subscribe(recordInto(second));
    client->EchoCompleted.Subscribe(firstHandler);  // the same handler again runs twice
    // Subscribed last, so its signal for a completion comes after the recording handlers have run
    // for it.
    client->EchoCompleted.Subscribe(
        [&](TestServiceClient&, const InvokeAsyncCompletedEventArgs&) { done.Notify(); });

    const int calls = 5;
    for (int i = 0; i < calls; ++i) {
        // The tag is sent as the first argument and kept as the user state; the echo brings it
        // back as the result, so the handler can compare the two.
        std::string tag = "call" + std::to_string(i);
        client->EchoAsync(tag, std::string("x"), tag);
    }
    ASSERT_TRUE(server.WaitForRequests(calls));
    // All five requests have arrived but no reply was sent, so no completion can have run.
    EXPECT_EQ(done.Count(), 0u);
    server.HoldReplies(false);
    ASSERT_TRUE(done.WaitFor(calls));

    std::lock_guard lock(mutex);
    // Five calls through two subscriptions of the same handler make ten entries, against five for
    // the handler subscribed once.
    EXPECT_EQ(first.size(), 2u * calls);
    EXPECT_EQ(second.size(), static_cast<std::size_t>(calls));
    for (int i = 0; i < calls; ++i)
        EXPECT_EQ(std::count(first.begin(), first.end(), "call" + std::to_string(i)), 2);
}

TEST_F(ClientBaseTest, ACompletionWithoutSubscribersIsDropped) {
    server.ReplyWith(EchoReply("x"));
    auto client = MakeClient();
    client->EchoAsync(std::string("a"), std::string("b"));
    ASSERT_TRUE(server.WaitForRequests(1));
    // The next call still completes normally.
    Collect(*client);
    client->EchoAsync(std::string("a"), std::string("b"));
    ASSERT_TRUE(outcomes.WaitFor(1));
}

TEST_F(ClientBaseTest, AnExceptionFromAHandlerIsWrittenToTheConsoleAndGoesNoFurther) {
    std::mutex mutex;
    std::vector<std::string> lines;
    testsupport::Signal written;
    platform::Console::SetObserver([&](const std::string& line) {
        {
            std::lock_guard lock(mutex);
            lines.push_back(line);
        }
        // Signalled after the line is stored, so two signals mean that two lines are there to
        // read.
        written.Notify();
    });
    server.ReplyWith(EchoReply("x"));
    auto client = MakeClient();
    client->EchoCompleted.Subscribe([](TestServiceClient&, const InvokeAsyncCompletedEventArgs&) {
        throw std::runtime_error("handler broke");
    });
    Collect(*client);  // never reached: the handler before it throws
    client->EchoAsync(std::string("a"), std::string("b"));
    // A second call proves that the exception neither stopped the processing of completions nor
    // removed the handler.
    client->EchoAsync(std::string("a"), std::string("b"));
    const bool both = written.WaitFor(2);
    // The observer refers to locals of this test. It is removed before the assertion below, which
    // could return early and leave it pointing at dead variables.
    platform::Console::SetObserver(nullptr);
    ASSERT_TRUE(both);
    std::lock_guard lock(mutex);
    EXPECT_NE(lines[0].find("handler broke"), std::string::npos);
    EXPECT_TRUE(outcomes.List().empty());
}

TEST_F(ClientBaseTest, ABlockedHandlerDoesNotHoldUpOtherExchanges) {
    server.SetResponder(EchoFirst);
    auto client = MakeClient();
    testsupport::Signal secondDone;
    std::atomic<bool> secondSeenWhileBlocked{false};
    client->EchoCompleted.Subscribe([&](TestServiceClient&, const InvokeAsyncCompletedEventArgs& e) {
        auto value = platform::SoapValueAsText(e.Results().at(0));
        // The echoed value tells the calls apart. With one worker for everything the second call
        // could not complete here, the wait would run out, and the flag would stay false.
        if (value == "first") {
            // Blocks its worker until the second call has completed elsewhere.
            secondSeenWhileBlocked = secondDone.WaitFor(1);
            outcomes.Add(e);
        } else {
            secondDone.Notify();
        }
    });
    client->EchoAsync(std::string("first"), std::string());
    // Makes sure the first request is under way before the second is sent.
    ASSERT_TRUE(server.WaitForRequests(1));
    client->EchoAsync(std::string("second"), std::string());
    // The handler for the first call adds the outcome after its wait, so the flag is already set
    // when this returns.
    ASSERT_TRUE(outcomes.WaitFor(1));
    EXPECT_TRUE(secondSeenWhileBlocked);
}

TEST_F(ClientBaseTest, AHandlerCanHopToTheMainThreadWhileItPumps) {
    server.ReplyWith(EchoReply("x"));
    auto client = MakeClient();
    std::atomic<bool> ranOnMain{false};
    std::atomic<bool> hopped{false};
    client->EchoCompleted.Subscribe([&](TestServiceClient&, const InvokeAsyncCompletedEventArgs&) {
        // InvokeSync blocks this worker until the main loop has run the function, and its return
        // value says whether it did.
        hopped = env.Loop().InvokeSync([&] { ranOnMain = env.Loop().IsMainThread(); });
    });
    client->EchoAsync(std::string("a"), std::string("b"));
    // The main thread has to pump here. Waiting on a signal instead would leave it and the worker
    // waiting for each other.
    ASSERT_TRUE(env.Loop().RunUntil([&] { return hopped.load(); }, 10s));
    EXPECT_TRUE(ranOnMain);
}

TEST_F(ClientBaseTest, ConnectionsAreReused) {
    server.ReplyWith(EchoReply("x"));
    auto client = MakeClient();
    Collect(*client);
    for (int i = 1; i <= 3; ++i) {
        client->EchoAsync(std::string("a"), std::string("b"));
        // Each call ends before the next begins, leaving its connection free. Calls made side by
        // side could rightly use several.
        ASSERT_TRUE(outcomes.WaitFor(i));
    }
    auto requests = server.Requests();
    // The same client port on successive requests means that they came over one TCP connection.
    EXPECT_EQ(requests[0].RemotePort, requests[1].RemotePort);
    EXPECT_EQ(requests[1].RemotePort, requests[2].RemotePort);
}

TEST_F(ClientBaseTest, ACallInFlightKeepsItsClientUntilItCompletes) {
    server.ReplyWith(EchoReply("x"));
    // Keeps the call in flight while the test lets go of its client.
    server.HoldReplies(true);
    auto client = MakeClient();
    std::weak_ptr<TestServiceClient> weak = client;
    Collect(*client);
    client->EchoAsync(std::string("a"), std::string("b"));
    // Drops the test's only owning reference, so from here on just the outstanding call can keep
    // the client alive.
    client.reset();
    ASSERT_TRUE(server.WaitForRequests(1));
    EXPECT_FALSE(weak.expired());
    server.HoldReplies(false);
    // The completion still reaches its subscriber, though nobody here owns the client any more.
    ASSERT_TRUE(outcomes.WaitFor(1));
    EXPECT_FALSE(outcomes.First().error);
}

TEST_F(ClientBaseTest, AfterTheFacilityShutsDownCallsEndAsAborted) {
    server.HoldReplies(true);
    auto client = MakeClient();
    Collect(*client);
    client->EchoAsync(std::string("a"), std::string("b"));
    ASSERT_TRUE(server.WaitForRequests(1));
    // The held reply never comes, so the shutdown itself has to end the call, and it does so as
    // Aborted.
    client->Engine()->Shutdown();
    ASSERT_TRUE(outcomes.WaitFor(1));
    EXPECT_EQ(KindOf(outcomes.First().error), CommunicationErrorKind::Aborted);

    // A call after shutdown still completes, at once and on the caller's thread.
    client->EchoAsync(std::string("a"), std::string("b"));
    ASSERT_TRUE(outcomes.WaitFor(2));
    EXPECT_EQ(outcomes.List()[1].thread, std::this_thread::get_id());
    EXPECT_EQ(KindOf(outcomes.List()[1].error), CommunicationErrorKind::Aborted);
}

TEST(ClientShutdownTest, EnvironmentEndWithACallOutstandingReleasesAHandlerThatHopsToMain) {
    // The server and the outcomes live outside the inner block because the call completes while
    // the environment is being destroyed.
    LoopbackServer server;
    server.HoldReplies(true);
    Outcomes outcomes;
    // Stays -1 if the handler never runs, becomes 0 if the hop was refused and 1 if it was carried
    // out.
    std::atomic<int> hopResult{-1};
    {
        testsupport::TestEnvironment env;
        platform::RunLoop& loop = env.Loop();  // lives until the environment's services are gone
        auto client = std::make_shared<TestServiceClient>(EndpointAddress(server.Url()));
        client->EchoCompleted.Subscribe([&](TestServiceClient&, const InvokeAsyncCompletedEventArgs& e) {
            // The main thread is busy ending the environment and no longer pumps. The hop must
            // return false here, or the worker and the main thread would block each other.
            hopResult = loop.InvokeSync([] {}) ? 1 : 0;
            outcomes.Add(e);
        });
        client->EchoAsync(std::string("a"), std::string("b"));
        ASSERT_TRUE(server.WaitForRequests(1));
    }
    ASSERT_TRUE(outcomes.WaitFor(1));
    EXPECT_EQ(hopResult, 0);
    EXPECT_EQ(KindOf(outcomes.First().error), CommunicationErrorKind::Aborted);
}

TEST_F(ClientBaseTest, BeginAndEndThroughTheChannel) {
    server.SetResponder(EchoFirst);
    auto client = MakeClient();
    testsupport::Signal called;
    // Uses the begin and end pair beneath the event-based calls, with a callback and a state of
    // its own.
    auto handle = client->Channel()->BeginEcho(
        std::string("direct"), std::string(),
        [&](const std::shared_ptr<platform::IAsyncResult>&) { called.Notify(); }, std::string("state"));
    EXPECT_EQ(client->Channel()->EndEcho(handle), "direct");  // waits for the reply
    EXPECT_TRUE(handle->IsCompleted());
    EXPECT_EQ(std::any_cast<std::string>(handle->AsyncState()), "state");
    // The callback may run on another thread after EndEcho has returned, so it is waited for, not
    // just looked up.
    EXPECT_TRUE(called.WaitFor(1));
    auto other = client->Channel()->BeginFlag(true, nullptr, {});
    // A handle belongs to the operation that began it: EndEcho rejects the one from BeginFlag.
    EXPECT_THROW(client->Channel()->EndEcho(other), std::invalid_argument);
}

TEST_F(ClientBaseTest, AFailingBeginBecomesTheRecordsError) {
    auto client = MakeClient();
    // The begin function throws before any exchange exists. The exception does not reach this
    // caller but travels in the completion's arguments, as a network failure would.
    client->InvokeAsync(
        [](const std::optional<platform::ObjectArray>&, const platform::AsyncCallback&, const std::any&)
            -> std::shared_ptr<platform::IAsyncResult> { throw std::runtime_error("cannot begin"); },
        std::nullopt, [](const std::shared_ptr<platform::IAsyncResult>&) { return platform::ObjectArray{}; },
        [&](const InvokeAsyncCompletedEventArgs& e) { outcomes.Add(e); }, {});
    ASSERT_TRUE(outcomes.WaitFor(1));
    EXPECT_EQ(soaptest::MessageOf(outcomes.First().error), "cannot begin");
}

TEST_F(ClientBaseTest, OpenThenCloseAfterTheCallsInFlight) {
    server.ReplyWith(EchoReply("x"));
    auto client = MakeClient();
    Collect(*client);
    testsupport::Signal opened, closed;
    auto open = client->BeginOpen([&](const auto&) { opened.Notify(); }, {});
    ASSERT_TRUE(opened.WaitFor(1));
    // The callback only announces that opening has finished; EndOpen collects the outcome and
    // would throw a failure.
    client->EndOpen(open);
    EXPECT_EQ(client->State(), platform::CommunicationState::Opened);

    server.HoldReplies(true);
    client->EchoAsync(std::string("a"), std::string("b"));
    ASSERT_TRUE(server.WaitForRequests(1));
    // Closing waits for the call in flight instead of aborting it, so the client stays in the
    // Closing state meanwhile.
    auto close = client->BeginClose([&](const auto&) { closed.Notify(); }, {});
    // The reply is held, so the call is still in flight and the close cannot have completed.
    EXPECT_EQ(closed.Count(), 0u);
    EXPECT_EQ(client->State(), platform::CommunicationState::Closing);
    // Letting the reply through completes the call, and that in turn allows the close to finish.
    server.HoldReplies(false);
    ASSERT_TRUE(closed.WaitFor(1));
    client->EndClose(close);
    EXPECT_EQ(client->State(), platform::CommunicationState::Closed);
    ASSERT_TRUE(outcomes.WaitFor(1));
    // The call that was under way during the close still ends successfully.
    EXPECT_FALSE(outcomes.First().error);

    client->EchoAsync(std::string("a"), std::string("b"));
    ASSERT_TRUE(outcomes.WaitFor(2));
    // A call on a closed client fails as Closed, distinct from the Aborted of an engine that was
    // shut down.
    EXPECT_EQ(KindOf(outcomes.List()[1].error), CommunicationErrorKind::Closed);
    // BeginOpen itself does not throw; the refusal to reopen surfaces in EndOpen.
    auto reopen = client->BeginOpen(nullptr, {});
    EXPECT_THROW(client->EndOpen(reopen), platform::CommunicationException);
}

TEST_F(ClientBaseTest, CookiesOnlyWithABindingThatAllowsThem) {
    // By default a client has no cookie store at all, so callers must expect null here.
    EXPECT_EQ(MakeClient()->InnerChannel().CookieContainerManager(), nullptr);

    BasicHttpBinding binding;
    // Set before the client is made from this binding.
    binding.SetAllowCookies(true);
    auto client = MakeClient(binding);
    auto manager = client->InnerChannel().CookieContainerManager();
    ASSERT_NE(manager, nullptr);
    server.ReplyWith(CannedReply{200,
                                 SoapReplies::Result(soaptest::Ns, "Echo", "x"),
                                 "text/xml",
                                 0,
                                 {{"Set-Cookie", "session=abc; Path=/; HttpOnly"}}});
    Collect(*client);
    client->EchoAsync(std::string("a"), std::string("b"));
    ASSERT_TRUE(outcomes.WaitFor(1));
    // Sent after the first completion, because the cookie is known only once the first reply has
    // been processed.
    client->EchoAsync(std::string("a"), std::string("b"));
    ASSERT_TRUE(outcomes.WaitFor(2));
    // Only the name and value go back to the server; Path and HttpOnly are instructions for the
    // client.
    EXPECT_EQ(manager->CookieContainer()->CookieHeader(), "session=abc");
    EXPECT_EQ(server.Requests()[1].Headers["Cookie"], "session=abc");
}

TEST(ClientWithoutEnvironmentTest, CallsCompleteWithAnErrorAtOnce) {
    Outcomes outcomes;
    // No environment exists in this test, so there is no engine to carry the call. It must still
    // complete with an error instead of leaving its subscriber waiting.
    auto client = std::make_shared<TestServiceClient>(EndpointAddress("http://127.0.0.1:9/x"));
    client->EchoCompleted.Subscribe(
        [&](TestServiceClient&, const InvokeAsyncCompletedEventArgs& e) { outcomes.Add(e); });
    client->EchoAsync(std::string("a"), std::string("b"));
    ASSERT_TRUE(outcomes.WaitFor(1));
    EXPECT_EQ(KindOf(outcomes.First().error), CommunicationErrorKind::Aborted);
}

TEST(ClientConstructionTest, DefaultClientUsesTheContractsAddress) {
    testsupport::TestEnvironment env;
    auto client = std::make_shared<TestServiceClient>();
    // A client built without arguments takes its address from the contract and its time-out from
    // the binding's default.
    EXPECT_EQ(client->Endpoint().Uri(), soaptest::ITestService::Contract()->DefaultAddress());
    EXPECT_EQ(client->Binding().SendTimeout(), BasicHttpBinding::DefaultSendTimeout);
}

}  // namespace

// Settling on an outstanding count of zero is meaningful only if a call is counted until its
// handlers have returned, including any hop they make to the main thread.
TEST_F(ClientBaseTest, ACallCountsAsOutstandingUntilItsCompletionHasReturned) {
    server.ReplyWith(EchoReply("x"));
    server.HoldReplies(true);
    auto client = MakeClient();
    auto engine = platform::SoapRuntime::CurrentEngine();
    EXPECT_EQ(engine->OutstandingCount(), 0u);
    // Starts at 0, so a count given up before the handler runs would fail the last check.
    std::atomic<std::size_t> countInHandler{0};
    std::atomic<bool> shown{false};
    client->EchoCompleted.Subscribe([&](TestServiceClient&, const InvokeAsyncCompletedEventArgs&) {
        countInHandler = engine->OutstandingCount();
        // This worker stays blocked until the main loop is pumped below, and its call remains
        // counted for that time.
        env.Loop().InvokeSync([&] { shown = true; });
    });
    client->EchoAsync(std::string("a"), std::monostate{});
    client->EchoAsync(std::string("b"), std::monostate{});
    ASSERT_TRUE(server.WaitForRequests(2));
    // Both calls are counted while the server holds their replies.
    EXPECT_EQ(engine->OutstandingCount(), 2u);
    server.Release();
    // Settled: the handlers' hops to the main thread have run and the handlers have returned.
    ASSERT_TRUE(env.Loop().RunUntil([&] { return engine->OutstandingCount() == 0; }, 10s));
    EXPECT_TRUE(shown);
    // At least one, not exactly two: when the later handler reads the count, the other call may
    // already be finished.
    EXPECT_GE(countInHandler.load(), 1u);
}
